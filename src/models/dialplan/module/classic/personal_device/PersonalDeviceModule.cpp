/*
 * Ties the device and ring time to stored keys, with defaults that repeat the header's
 * initialisers, "MyPhone" and 20 seconds.
 */
#include "models/dialplan/module/classic/personal_device/PersonalDeviceModule.h"

namespace halix {

ModuleFieldList<PersonalDeviceModule> PersonalDeviceModule::ownFields()
{
    using M = PersonalDeviceModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::defaulted<M>("Device", &M::device, QStringLiteral("MyPhone")),
        json::defaulted<M>("TimeOut", &M::timeout, qint64(20)),
    };
}

} // namespace halix
