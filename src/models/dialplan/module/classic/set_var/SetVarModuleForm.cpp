/*
 * Builds a one-page form that edits the variable's type, name and value, writing changes back
 * through one callback per control.
 */
#include "models/dialplan/module/classic/set_var/SetVarModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig SetVarModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = SetVarModule;
    // The row groups type and name into one control, yet both keep their own key and callback, so
    // changing the type leaves the name as it is.
    auto variableRow = F::row(QStringLiteral("variableRow"),
                              {F::enumChoice<set_var::VarType>(
                                   QStringLiteral("variableType"), QStringLiteral("shared.variable_type"), variableType,
                                   writeAs<M, QString>([](M& m, const QString& v) { m.variableType = v; })),
                               F::textField(QStringLiteral("variable"), QStringLiteral("shared.variable"), variable,
                                            writeAs<M, QString>([](M& m, const QString& v) { m.variable = v; }))});
    // The order here is the order on the page: label, variable row, value, note.
    QList<ModuleControl> controls{
        F::labelField(*this),
        variableRow,
        F::textField(QStringLiteral("value"), QStringLiteral("shared.value"), value,
                     writeAs<M, QString>([](M& m, const QString& v) { m.value = v; })),
        F::noteField(*this, 1),
    };
    return {{{QStringLiteral("shared.general"), true, controls}}, 0};
}

} // namespace halix
