/*
 * Builds the call-back step's edit form, which offers just the label and the note in one general
 * section.
 */
#include "models/dialplan/module/classic/callback/CallBackModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig CallBackModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}}}, 0};
}

} // namespace halix
