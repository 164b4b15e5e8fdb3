/*
 * Ties the stored keys "Next" and "DialPlan" to the inherited next link and the dialplan name.
 */
#include "models/dialplan/module/classic/macro_call/MacroCallModule.h"

namespace halix {

ModuleFieldList<MacroCallModule> MacroCallModule::ownFields()
{
    using M = MacroCallModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::optional<M>("DialPlan", &M::dialplan),
    };
}

} // namespace halix
