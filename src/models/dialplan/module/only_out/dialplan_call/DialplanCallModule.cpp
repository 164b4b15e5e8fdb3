/*
 * Stores this type's single field, the name of the target dialplan, as an optional key.
 */
#include "models/dialplan/module/only_out/dialplan_call/DialplanCallModule.h"

namespace halix {

ModuleFieldList<DialplanCallModule> DialplanCallModule::ownFields()
{
    using M = DialplanCallModule;
    return {
        json::optional<M>("DialPlan", &M::dialplan),
    };
}

} // namespace halix
