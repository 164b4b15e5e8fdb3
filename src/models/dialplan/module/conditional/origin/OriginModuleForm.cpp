/*
 * Builds a form with a single section, label and note, since the branch has no settings of its
 * own.
 */
#include "models/dialplan/module/conditional/origin/OriginModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig OriginModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}}}, 0};
}

} // namespace halix
