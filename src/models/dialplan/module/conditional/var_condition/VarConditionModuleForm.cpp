/*
 * Builds the edit form of the variable condition in two sections, one for the label and note and
 * one for the test itself. The context stays unnamed because the choices come from the fixed
 * enumeration tables.
 */
#include "models/dialplan/module/conditional/var_condition/VarConditionModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig VarConditionModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = VarConditionModule;
    // All four controls are listed whatever variableType holds, so customVar stays editable when
    // another kind is chosen. The writers capture nothing: each receives the record to change as
    // an argument.
    QList<ModuleControl> configuration{
        F::enumChoice<VarConditionVarType>(QStringLiteral("variableType"), QStringLiteral("shared.variable_type"),
                                           variableType,
                                           writeAs<M, QString>([](M& m, const QString& v) { m.variableType = v; })),
        F::textField(QStringLiteral("customVar"), QStringLiteral("shared.variable"), customVar,
                     writeAs<M, QString>([](M& m, const QString& v) { m.customVar = v; })),
        F::enumChoice<VarConditionCondition>(QStringLiteral("operation"), QStringLiteral("shared.condition"), operation,
                                             writeAs<M, QString>([](M& m, const QString& v) { m.operation = v; })),
        F::textField(QStringLiteral("value"), QStringLiteral("shared.value"), value,
                     writeAs<M, QString>([](M& m, const QString& v) { m.value = v; })),
    };
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, configuration}},
            1};
}

} // namespace halix
