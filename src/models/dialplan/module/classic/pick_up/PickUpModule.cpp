/*
 * Stores just the inherited next link, as the module adds no fields.
 */
#include "models/dialplan/module/classic/pick_up/PickUpModule.h"

namespace halix {

ModuleFieldList<PickUpModule> PickUpModule::ownFields()
{
    using M = PickUpModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
    };
}

} // namespace halix
