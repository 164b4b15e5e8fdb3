/*
 * Maps the two exits inherited from `ConditionalModule` to JSON: `onTrue` to "Internal", `onFalse`
 * to "External".
 */
#include "models/dialplan/module/conditional/origin/OriginModule.h"

namespace halix {

ModuleFieldList<OriginModule> OriginModule::ownFields()
{
    using M = OriginModule;
    return {
        json::optional<M>("Internal", &ConditionalModule::onTrue),
        json::optional<M>("External", &ConditionalModule::onFalse),
    };
}

} // namespace halix
