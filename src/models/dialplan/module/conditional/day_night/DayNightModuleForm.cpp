/*
 * Builds the settings form of the day/night branch from the flip-flop codes in the context. The
 * choices are keyed by whole codes, so the stored number gets its "*" back to be shown and loses
 * it again when a choice is written.
 */
#include "models/dialplan/module/conditional/day_night/DayNightModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig DayNightModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = DayNightModule;
    ControlEntries entries;
    // Both values go into one arg() call, so that a "%2" inside a dialplan's name is not filled in
    // by mistake.
    for (const auto& code : context.flipFlopCodes)
        entries.add(code.code, FormText::key(QStringLiteral("internal_codes.day_night"),
                                             QStringLiteral(" %1 (%2)").arg(code.dialplan, code.code)));
    QList<ModuleControl> controls{
        F::labelField(*this),
        F::choice(QStringLiteral("number"), QStringLiteral("shared.action"), entries.take(), codeOfNumber(number),
                  false, writeAs<M, QString>([](M& m, const QString& code) { m.number = numberFromText(code); })),
        F::noteField(*this, 3),
    };
    return {{{QStringLiteral("shared.general"), true, controls}}, 0};
}

} // namespace halix
