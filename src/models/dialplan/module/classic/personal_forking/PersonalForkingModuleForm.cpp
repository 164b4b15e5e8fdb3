/*
 * Builds a two-page form, with label and note on the first page and the ring time and device
 * switches on the second. Each switch writes its own member and leaves the others alone.
 */
#include "models/dialplan/module/classic/personal_forking/PersonalForkingModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig PersonalForkingModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = PersonalForkingModule;
    // The default of 25 falls on a step: 5 + 4 * 5.
    DurationSpec ring;
    ring.min = 5;
    ring.max = 395;
    ring.step = 5;
    // The duration control reports its choice as text, so F::seconds() turns it into a number
    // before it reaches the qint64 member.
    QList<ModuleControl> configuration{
        F::durationChoice(QStringLiteral("timeout"), QStringLiteral("shared.ring_duration"), timeout, ring,
                          writeAs<M, QString>([](M& m, const QString& v) { m.timeout = F::seconds(v); })),
        F::switchField(QStringLiteral("callPhone"), QStringLiteral("dialplans.modules.personal_forking.my_phone"),
                       callPhone, writeAs<M, bool>([](M& m, bool v) { m.callPhone = v; })),
        F::switchField(QStringLiteral("callMobile"), QStringLiteral("dialplans.modules.personal_forking.my_mobile"),
                       callMobile, writeAs<M, bool>([](M& m, bool v) { m.callMobile = v; })),
        F::switchField(QStringLiteral("callSecond"), QStringLiteral("dialplans.modules.personal_forking.my_secondary"),
                       callSecond, writeAs<M, bool>([](M& m, bool v) { m.callSecond = v; })),
    };
    // Pages count from 0, so the closing 1 opens the form on the configuration page.
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, configuration}},
            1};
}

} // namespace halix
