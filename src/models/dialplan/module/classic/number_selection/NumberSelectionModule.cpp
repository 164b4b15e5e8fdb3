/*
 * Ties "Next" and "usePrefix" to their members; the switch defaults to false, the same as its
 * initialiser in the header.
 */
#include "models/dialplan/module/classic/number_selection/NumberSelectionModule.h"

namespace halix {

ModuleFieldList<NumberSelectionModule> NumberSelectionModule::ownFields()
{
    using M = NumberSelectionModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::defaulted<M>("usePrefix", &M::usePrefix, false),
    };
}

} // namespace halix
