/*
 * Builds a two-page form with label and note on the first page and the call settings on the
 * second. The controls start from the module's current values, and their callbacks write changes
 * back to the matching members.
 */
#include "models/dialplan/module/classic/variable_call/VariableCallModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig VariableCallModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = VariableCallModule;
    // Type and name share a row but are written separately, so a new type does not clear the name.
    auto variableRow = F::row(QStringLiteral("variableRow"),
                              {F::enumChoice<variable_call::VarType>(
                                   QStringLiteral("variableType"), QStringLiteral("shared.variable_type"), variableType,
                                   writeAs<M, QString>([](M& m, const QString& v) { m.variableType = v; })),
                               F::textField(QStringLiteral("variable"), QStringLiteral("shared.variable"), variable,
                                            writeAs<M, QString>([](M& m, const QString& v) { m.variable = v; }))});
    // The range reaches 235 seconds in 47 steps of 5. Its lower end, 0, is the member's value for
    // no limit, which is why withUnlimited is set.
    DurationSpec duration;
    duration.min = 0;
    duration.max = 235;
    duration.step = 5;
    duration.withUnlimited = true;
    // The duration arrives as text and passes through F::seconds() before it is stored; the other
    // callbacks store their strings unchanged.
    QList<ModuleControl> configuration{
        variableRow,
        F::enumChoice<variable_call::Device>(QStringLiteral("deviceType"), QStringLiteral("shared.device"), deviceType,
                                             writeAs<M, QString>([](M& m, const QString& v) { m.deviceType = v; })),
        F::durationChoice(QStringLiteral("timeout"), QStringLiteral("shared.max_duration"), timeout, duration,
                          writeAs<M, QString>([](M& m, const QString& v) { m.timeout = F::seconds(v); })),
        F::musicChoice(QStringLiteral("music"), QStringLiteral("shared.music"), music, context,
                       writeAs<M, QString>([](M& m, const QString& v) { m.music = v; })),
    };
    // The closing 1 is a page index from 0, so the configuration page opens first.
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, configuration}},
            1};
}

} // namespace halix
