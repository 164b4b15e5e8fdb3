/*
 * Builds the module's edit form, a single section whose action control writes the chosen wire
 * string back to the module.
 */
#include "models/dialplan/module/classic/anonymous_call/AnonymousCallModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig AnonymousCallModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    // Made ahead of the return so that it can sit between the label and the note.
    auto actionChoice = F::enumChoice<AnonymousCallAction>(
        QStringLiteral("action"), QStringLiteral("shared.action"), action,
        writeAs<AnonymousCallModule, QString>([](AnonymousCallModule& m, const QString& v) { m.action = v; }));
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), actionChoice, F::noteField(*this, 3)}}},
            0};
}

} // namespace halix
