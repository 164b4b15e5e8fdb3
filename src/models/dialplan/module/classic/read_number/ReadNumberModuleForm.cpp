/*
 * Builds a two-page form that opens on its configuration page, where type, mode and variable are
 * edited. The type decides whether the variable field is visible, and choosing a type can also
 * clear the variable.
 */
#include "models/dialplan/module/classic/read_number/ReadNumberModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

namespace {
// The caller's and the dialled number need no number or variable.
bool needsNoVariable(const QString& type)
{
    return type == QLatin1String("CallerIdNumber") || type == QLatin1String("DialedNumber");
}
} // namespace

ModuleConfig ReadNumberModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = ReadNumberModule;
    auto variableField =
        F::textField(QStringLiteral("variable"), QStringLiteral("dialplans.modules.external_call.number_var"), variable,
                     writeAs<M, QString>([](M& m, const QString& v) { m.variable = v; }));
    // Visibility follows the type held when the form is built: "Number" shows the field,
    // "DialedNumber" hides it.
    variableField.visible = !needsNoVariable(type);
    QList<ModuleControl> configuration{
        F::enumChoice<ReadNumberType>(QStringLiteral("type"), QStringLiteral("shared.type"), type,
                                      writeAs<M, QString>([](M& m, const QString& v) {
                                          m.type = v;
                                          // Without this, a value entered for an earlier type
                                          // would stay stored behind the hidden field. With "42"
                                          // entered under "Number", a change to "CallerIdNumber"
                                          // leaves an empty string, not an unset optional.
                                          if (needsNoVariable(v))
                                              m.variable = QString();
                                      })),
        F::enumChoice<ReadNumberMode>(QStringLiteral("mode"), QStringLiteral("shared.mode"), mode,
                                      writeAs<M, QString>([](M& m, const QString& v) { m.mode = v; })),
        variableField,
    };
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, configuration}},
            1};
}

} // namespace halix
