/*
 * Builds a form with just the label and the note, as the record has nothing else to edit.
 */
#include "models/dialplan/module/only_out/macro_return/MacroReturnModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig MacroReturnModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}}}, 0};
}

} // namespace halix
