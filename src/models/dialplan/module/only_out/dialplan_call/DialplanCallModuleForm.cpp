/*
 * Builds the one-section form that picks the target dialplan from those in the context.
 */
#include "models/dialplan/module/only_out/dialplan_call/DialplanCallModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig DialplanCallModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = DialplanCallModule;
    // An unset target is passed as an empty string. Once the writer has run, the optional is set,
    // even if the text is empty.
    auto picker = F::choice(QStringLiteral("dialplan"), QStringLiteral("dialplans.dialplan"),
                            F::dialplanEntries(context), dialplan.value_or(QString()), true,
                            writeAs<M, QString>([](M& m, const QString& v) { m.dialplan = v; }));
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), picker, F::noteField(*this, 3)}}}, 0};
}

} // namespace halix
