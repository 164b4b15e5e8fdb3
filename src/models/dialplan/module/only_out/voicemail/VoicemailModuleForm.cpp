/*
 * Builds the voicemail form, merging the company box, the users and the groups of the context into
 * one destination list.
 */
#include "models/dialplan/module/only_out/voicemail/VoicemailModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig VoicemailModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = VoicemailModule;
    ControlEntries destinations;
    // This key equals the initial value of destination, so a new record shows the company box.
    destinations.add(QStringLiteral("EntrepriseVm"), FormText::key(QStringLiteral("shared.company")));
    const QString dash = QStringLiteral(" - ");
    // Internal number 201 gives a label of the form "201 - name firstname", while the username is
    // what gets stored.
    for (const auto& u : context.users)
        destinations.add(u.username, FormText::plain(u.internalNum + dash + u.name + QLatin1Char(' ') + u.firstname));
    // The record keeps the bare group name with no mark of its kind, so a destination's key must
    // be unique across users, groups and the company box.
    for (const auto& g : context.groups)
        destinations.add(g.groupName, FormText::key(QStringLiteral("shared.group"), dash + g.label));
    QList<ModuleControl> controls{
        F::labelField(*this),
        F::choice(QStringLiteral("destination"), QStringLiteral("dialplans.modules.voicemail.destination"),
                  destinations.take(), destination, true,
                  writeAs<M, QString>([](M& m, const QString& v) { m.destination = v; })),
        F::enumChoice<VoicemailMessage>(QStringLiteral("message"), QStringLiteral("shared.message"), message,
                                        writeAs<M, QString>([](M& m, const QString& v) { m.message = v; })),
        F::noteField(*this, 1),
    };
    return {{{QStringLiteral("shared.general"), true, controls}}, 0};
}

} // namespace halix
