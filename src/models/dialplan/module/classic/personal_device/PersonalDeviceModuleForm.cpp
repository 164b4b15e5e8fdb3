/*
 * Builds a one-page form from the module's current values; the device and ring time controls carry
 * callbacks that write a new choice back into the module.
 */
#include "models/dialplan/module/classic/personal_device/PersonalDeviceModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig PersonalDeviceModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = PersonalDeviceModule;
    // Ring times run from 5 to 395 seconds in steps of 5, with 720 added beyond that range. The
    // default of 20 falls on a step: 5 + 3 * 5.
    DurationSpec ring;
    ring.min = 5;
    ring.max = 395;
    ring.step = 5;
    ring.extra = {720};
    QList<ModuleControl> controls{
        F::labelField(*this),
        F::enumChoice<personal_device::Device>(QStringLiteral("device"), QStringLiteral("shared.device"), device,
                                               writeAs<M, QString>([](M& m, const QString& v) { m.device = v; })),
        F::durationChoice(QStringLiteral("timeout"), QStringLiteral("shared.ring_duration"), timeout, ring,
                          writeAs<M, QString>([](M& m, const QString& v) { m.timeout = F::seconds(v); })),
        F::noteField(*this, 1),
    };
    return {{{QStringLiteral("shared.general"), true, controls}}, 0};
}

} // namespace halix
