/*
 * Builds the edit form of the key-reading module: a general page with label and note, and a
 * configuration page whose callbacks each write one field.
 */
#include "models/dialplan/module/conditional/read_keys/ReadKeysModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig ReadKeysModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = ReadKeysModule;
    // Steps of 5 seconds up to 235, plus the unlimited choice; the default of 15 lies on a step.
    const DurationSpec wait{.min = 0, .max = 235, .step = 5, .withUnlimited = true, .shortForm = true, .search = true};
    // Setting the time limit to 0 leaves `onFalse` untouched, so its link shows again once a limit
    // is chosen. `toLongLong` yields 0 for text that is not a number; the box itself offers 1 to
    // 30.
    QList<ModuleControl> configuration{
        F::numberChoice(QStringLiteral("size"), QStringLiteral("dialplans.modules.read_keys.number_of_keys"), 1, 30,
                        size, QString(), writeAs<M, QString>([](M& m, const QString& v) { m.size = v.toLongLong(); })),
        F::durationChoice(QStringLiteral("timeout"), QStringLiteral("shared.max_duration"), timeout, wait,
                          writeAs<M, QString>([](M& m, const QString& v) { m.timeout = F::seconds(v); })),
        F::enumChoice<ReadKeysVarType>(QStringLiteral("variableType"), QStringLiteral("shared.variable_type"),
                                       variableType,
                                       writeAs<M, QString>([](M& m, const QString& v) { m.variableType = v; })),
        F::textField(QStringLiteral("variable"), QStringLiteral("shared.variable"), variable,
                     writeAs<M, QString>([](M& m, const QString& v) { m.variable = v; })),
    };
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, configuration}},
            1};
}

} // namespace halix
