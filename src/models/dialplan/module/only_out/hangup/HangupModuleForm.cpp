/*
 * Builds the one-section hangup form; the context goes unused because the motives come from a
 * fixed table.
 */
#include "models/dialplan/module/only_out/hangup/HangupModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig HangupModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = HangupModule;
    // The writer stores the chosen text as it comes, so motive keeps the form used in storage.
    QList<ModuleControl> controls{
        F::labelField(*this),
        F::enumChoice<HangupMotive>(QStringLiteral("motive"), QStringLiteral("shared.action"), motive,
                                    writeAs<M, QString>([](M& m, const QString& v) { m.motive = v; })),
        F::noteField(*this, 3),
    };
    return {{{QStringLiteral("shared.general"), true, controls}}, 0};
}

} // namespace halix
