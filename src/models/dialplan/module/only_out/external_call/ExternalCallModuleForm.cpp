/*
 * Builds the external call form in two sections. The first covers the number presented to the
 * called party and the second the number to call and the music. The list of presentable numbers
 * comes from the context, with a "none" entry in front.
 */
#include "models/dialplan/module/only_out/external_call/ExternalCallModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig ExternalCallModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = ExternalCallModule;
    ControlEntries numbers;
    // The empty key stands for no number. It matches the empty string passed below for an unset
    // outboundSDA, so a new record shows this entry.
    numbers.add(QString(), FormText::key(QStringLiteral("shared.none_m")));
    // The number is both key and label. It is given as plain text because it is no translation
    // key.
    for (const auto& sda : context.sdas)
        numbers.add(sda.number, FormText::plain(sda.number));
    // take() hands over the collected entries, so they must all be added before this point.
    // Picking "none" writes an empty string to outboundSDA and doesn't reset the optional.
    QList<ModuleControl> general{
        F::labelField(*this),
        F::choice(QStringLiteral("outboundSDA"), QStringLiteral("users.sda_out"), numbers.take(),
                  outboundSDA.value_or(QString()), true,
                  writeAs<M, QString>([](M& m, const QString& v) { m.outboundSDA = v; })),
        F::switchField(QStringLiteral("forceCallerIDNumber"),
                       QStringLiteral("dialplans.modules.external_call.force_cid"), forceCallerIDNumber,
                       writeAs<M, bool>([](M& m, bool v) { m.forceCallerIDNumber = v; })),
        F::noteField(*this, 1),
    };
    // The same text field serves a number and a variable, whichever callFrom says, and choosing
    // another source doesn't clear it.
    QList<ModuleControl> configuration{
        F::enumChoice<ExternalCallFrom>(QStringLiteral("callFrom"),
                                        QStringLiteral("dialplans.modules.external_call.call_type"), callFrom,
                                        writeAs<M, QString>([](M& m, const QString& v) { m.callFrom = v; })),
        F::textField(QStringLiteral("numberOrVar"), QStringLiteral("dialplans.modules.external_call.number_var"),
                     numberOrVar, writeAs<M, QString>([](M& m, const QString& v) { m.numberOrVar = v; })),
        F::musicChoice(QStringLiteral("moh"), QStringLiteral("shared.music"), moh, context,
                       writeAs<M, QString>([](M& m, const QString& v) { m.moh = v; })),
    };
    return {{{QStringLiteral("shared.general"), true, general},
             {QStringLiteral("shared.configuration"), true, configuration}},
            0};
}

} // namespace halix
