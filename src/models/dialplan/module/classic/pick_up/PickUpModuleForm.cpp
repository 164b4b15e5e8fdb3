/*
 * Builds a single page with label and note, since the module has no settings of its own to edit.
 */
#include "models/dialplan/module/classic/pick_up/PickUpModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig PickUpModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}}}, 0};
}

} // namespace halix
