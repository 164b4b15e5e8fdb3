/*
 * Builds the one-section form that chooses the announcement played before the voicemail box.
 */
#include "models/dialplan/module/only_out/personal_voicemail/PersonalVoicemailModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig PersonalVoicemailModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = PersonalVoicemailModule;
    // The choices come from VoicemailMessage, declared with the general voicemail module, so a
    // change to that table alters both forms.
    QList<ModuleControl> controls{
        F::labelField(*this),
        F::enumChoice<VoicemailMessage>(QStringLiteral("message"), QStringLiteral("shared.message"), message,
                                        writeAs<M, QString>([](M& m, const QString& v) { m.message = v; })),
        F::noteField(*this, 3),
    };
    return {{{QStringLiteral("shared.general"), true, controls}}, 0};
}

} // namespace halix
