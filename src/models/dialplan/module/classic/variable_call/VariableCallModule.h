#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

namespace variable_call {
enum class VarTypeEnum { Static, Dynamic };
inline constexpr EnumTable<VarTypeEnum, 2> kVarTypeValues{
    {{
        {VarTypeEnum::Static, "Static", "dialplans.modules.variable_call.static"},
        {VarTypeEnum::Dynamic, "Dynamic", "dialplans.modules.variable_call.dynamic"},
    }},
    VarTypeEnum::Dynamic};
using VarType = WireEnum<VarTypeEnum, kVarTypeValues>;
} // namespace variable_call

namespace variable_call {
enum class DeviceEnum { Phone, Mobile, Second };
inline constexpr EnumTable<DeviceEnum, 3> kDeviceValues{
    {{
        {DeviceEnum::Phone, "Phone", "dialplans.modules.variable_call.phone"},
        {DeviceEnum::Mobile, "Mobile", "dialplans.modules.variable_call.mobile"},
        {DeviceEnum::Second, "Second", "dialplans.modules.variable_call.secondary_phone"},
    }},
    DeviceEnum::Phone};
using Device = WireEnum<DeviceEnum, kDeviceValues>;
} // namespace variable_call

// Calls the destination held in a static or dynamic variable.
class VariableCallModule final : public ModuleRecord<VariableCallModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"CallOnVar", "variable_call", ModuleIcons::phone_ringing};

    // The template: an empty name at (0, 0).
    VariableCallModule() = default;
    VariableCallModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // A wire value of variable_call::VarTypeEnum.
    QString variableType = QStringLiteral("Dynamic");
    // Name of the variable that holds the destination.
    std::optional<QString> variable;
    // Longest duration in seconds; 0 is unlimited.
    qint64 timeout = 0;
    // Hold music: a music name.
    std::optional<QString> music;
    // A wire value of variable_call::DeviceEnum.
    QString deviceType = QStringLiteral("Phone");

    QRgb color() const override { return ModuleColors::kVariableCall; }

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<VariableCallModule> ownFields();
};

} // namespace halix
