/*
 * Builds the conference form in three sections: the room, the caller and the behaviour of the
 * conference. Most controls edit one member directly, but the role control stands for two flags.
 * roleOf turns the flags into a role when the form is built, and the control's writer turns the
 * chosen role back into flags, so the two mappings must stay inverse to each other.
 */
#include "models/dialplan/module/only_out/conference/ConferenceModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

namespace {
// The four combinations of the flags match the four roles one to one, so each stored pair can be
// shown and written back unchanged.
ConferenceUserType roleOf(bool isAdmin, bool isMarked)
{
    // The pair must be tested first: with both flags set, either single test below would also
    // match and hide the other flag.
    if (isAdmin && isMarked)
        return ConferenceUserTypeEnum::OrganizerAdministrator;
    if (isAdmin)
        return ConferenceUserTypeEnum::Administrator;
    if (isMarked)
        return ConferenceUserTypeEnum::Organizer;
    return ConferenceUserTypeEnum::Attendee;
}
} // namespace

ModuleConfig ConferenceModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = ConferenceModule;
    QList<ControlEntry> rooms;
    // Ten rooms, with the digit as the stored key. For n = 3 the key is "3" and the label text
    // gets " 3"; the leading space parts the digit from the translated word.
    for (int n = 0; n <= 9; ++n)
        rooms.append(
            {QString::number(n), FormText::key(QStringLiteral("conferences.channel"), QStringLiteral(" %1").arg(n))});
    QList<ModuleControl> general{
        F::labelField(*this),
        F::choice(QStringLiteral("number"), QStringLiteral("conferences.channel"), rooms, number, false,
                  writeAs<M, QString>([](M& m, const QString& v) { m.number = v; })),
        F::noteField(*this, 3),
    };

    // The control's name, userType, matches no member of the record. Its current value is computed
    // from the flags, and its writer sets both of them.
    auto role = F::enumChoice<ConferenceUserType>(
        QStringLiteral("userType"), QStringLiteral("shared.type"), roleOf(isAdmin, isMarked).name(),
        writeAs<M, QString>([](M& m, const QString& v) {
            // Expects v to be a name from the role table, which is where the entries of this
            // choice come from.
            const auto chosen = ConferenceUserType::fromName(v).value();
            // Both flags are assigned on every choice, so no old value survives. Organizer gives
            // isAdmin false and isMarked true; going from OrganizerAdministrator to Attendee
            // clears both.
            m.isAdmin = chosen == ConferenceUserTypeEnum::Administrator ||
                        chosen == ConferenceUserTypeEnum::OrganizerAdministrator;
            m.isMarked =
                chosen == ConferenceUserTypeEnum::Organizer || chosen == ConferenceUserTypeEnum::OrganizerAdministrator;
        }));
    auto pinField = F::textField(QStringLiteral("pin"), QStringLiteral("dialplans.modules.conference.pin_code"), pin,
                                 writeAs<M, QString>([](M& m, const QString& v) { m.pin = v; }));
    // Must be set before the list below is built, since the list takes a copy of the control.
    pinField.secret = true;
    QList<ModuleControl> user{
        role,
        pinField,
        F::musicChoice(QStringLiteral("mohEmpty"), QStringLiteral("global.hold_music"), mohEmpty, context,
                       writeAs<M, QString>([](M& m, const QString& v) { m.mohEmpty = v; })),
        F::switchField(QStringLiteral("isQuiet"), QStringLiteral("dialplans.modules.conference.silent_mode"), isQuiet,
                       writeAs<M, bool>([](M& m, bool v) { m.isQuiet = v; })),
    };

    // Each switch writes its own flag and nothing else; neither waitMarked nor endMarked is tied
    // to the role chosen above.
    QList<ModuleControl> configuration{
        F::switchField(QStringLiteral("waitMarked"), QStringLiteral("dialplans.modules.conference.wait_marked"),
                       waitMarked, writeAs<M, bool>([](M& m, bool v) { m.waitMarked = v; })),
        F::switchField(QStringLiteral("endMarked"), QStringLiteral("dialplans.modules.conference.end_marked"),
                       endMarked, writeAs<M, bool>([](M& m, bool v) { m.endMarked = v; })),
        F::switchField(QStringLiteral("announceJoinQuit"),
                       QStringLiteral("dialplans.modules.conference.announce_join_quit"), announceJoinQuit,
                       writeAs<M, bool>([](M& m, bool v) { m.announceJoinQuit = v; })),
        F::switchField(QStringLiteral("playDTMF"), QStringLiteral("dialplans.modules.conference.forward_dtmf"),
                       playDTMF, writeAs<M, bool>([](M& m, bool v) { m.playDTMF = v; })),
    };
    return {{{QStringLiteral("shared.general"), true, general},
             {QStringLiteral("users.user"), true, user},
             {QStringLiteral("shared.configuration"), true, configuration}},
            0};
}

} // namespace halix
