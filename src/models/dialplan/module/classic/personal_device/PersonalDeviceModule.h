#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

namespace personal_device {
enum class DeviceEnum { MyPhone, MyMobile, MySecond };
inline constexpr EnumTable<DeviceEnum, 3> kDeviceValues{
    {{
        {DeviceEnum::MyPhone, "MyPhone", "dialplans.modules.personal_device.phone"},
        {DeviceEnum::MyMobile, "MyMobile", "dialplans.modules.personal_device.mobile"},
        {DeviceEnum::MySecond, "MySecond", "dialplans.modules.personal_device.secondary_phone"},
    }},
    DeviceEnum::MyPhone};
using Device = WireEnum<DeviceEnum, kDeviceValues>;
} // namespace personal_device

// Rings one device of the user concerned by the call.
class PersonalDeviceModule final : public ModuleRecord<PersonalDeviceModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"PersonalDevice", "personal_device", ModuleIcons::mobile_phone};

    // The template: an empty name at (0, 0).
    PersonalDeviceModule() = default;
    PersonalDeviceModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // A wire value of personal_device::DeviceEnum.
    QString device = QStringLiteral("MyPhone");
    // Ring time in seconds.
    qint64 timeout = 20;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<PersonalDeviceModule> ownFields();
};

} // namespace halix
