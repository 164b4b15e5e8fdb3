/*
 * Ties the call's settings to stored keys. The defaults repeat the header's initialisers: a
 * "Dynamic" variable, the "Phone" device and a time of 0, which means unlimited.
 */
#include "models/dialplan/module/classic/variable_call/VariableCallModule.h"

namespace halix {

ModuleFieldList<VariableCallModule> VariableCallModule::ownFields()
{
    using M = VariableCallModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::defaulted<M>("VariableType", &M::variableType, QStringLiteral("Dynamic")),
        json::optional<M>("Variable", &M::variable),
        json::defaulted<M>("TimeOut", &M::timeout, qint64(0)),
        json::optional<M>("Music", &M::music),
        json::defaulted<M>("DeviceType", &M::deviceType, QStringLiteral("Phone")),
    };
}

} // namespace halix
