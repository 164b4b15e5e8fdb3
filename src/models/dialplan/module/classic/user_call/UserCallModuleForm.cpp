/*
 * Builds a two-page form that opens on the configuration page; the user and music choices draw on
 * the form context.
 */
#include "models/dialplan/module/classic/user_call/UserCallModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig UserCallModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = UserCallModule;
    ControlEntries users;
    // The empty username stands for no user. An unset user becomes an empty string through
    // value_or() below and so selects this entry; picking it writes an empty string, not an unset
    // optional.
    users.add(QString(), FormText::key(QStringLiteral("shared.none_m")));
    // The username is the stored value; the label is name, space, first name, passed as plain text
    // because it is not a translation key.
    for (const auto& u : context.users)
        users.add(u.username, FormText::plain(u.name + QLatin1Char(' ') + u.firstname));
    // Limits run from 0 to 60 seconds by single seconds; withUnlimited goes with the member's rule
    // that 0 means no limit.
    DurationSpec duration;
    duration.min = 0;
    duration.max = 60;
    duration.step = 1;
    duration.withUnlimited = true;
    QList<ModuleControl> configuration{
        F::choice(QStringLiteral("user"), QStringLiteral("users.user"), users.take(), user.value_or(QString()), true,
                  writeAs<M, QString>([](M& m, const QString& v) { m.user = v; })),
        F::enumChoice<UserCallDevice>(QStringLiteral("device"), QStringLiteral("shared.device"), device,
                                      writeAs<M, QString>([](M& m, const QString& v) { m.device = v; })),
        F::durationChoice(QStringLiteral("maxTime"), QStringLiteral("shared.max_duration"), maxTime, duration,
                          writeAs<M, QString>([](M& m, const QString& v) { m.maxTime = F::seconds(v); })),
        F::musicChoice(QStringLiteral("moh"), QStringLiteral("shared.music"), moh, context,
                       writeAs<M, QString>([](M& m, const QString& v) { m.moh = v; })),
    };
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, configuration}},
            1};
}

} // namespace halix
