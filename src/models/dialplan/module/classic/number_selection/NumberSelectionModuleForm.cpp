#include "models/dialplan/module/classic/number_selection/NumberSelectionModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig NumberSelectionModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = NumberSelectionModule;
    auto prefix =
        F::switchField(QStringLiteral("usePrefix"), QStringLiteral("dialplans.modules.number_selection.use_prefix"),
                       usePrefix, writeAs<M, bool>([](M& m, bool v) { m.usePrefix = v; }));
    // The switch stands on the general page; the form opens on the empty second page.
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), prefix, F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, {}}},
            1};
}

} // namespace halix
