#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class UserCallDeviceEnum { OnPhone, OnMobile, OnSecondNumber };
inline constexpr EnumTable<UserCallDeviceEnum, 3> kUserCallDeviceValues{
    {{
        {UserCallDeviceEnum::OnPhone, "OnPhone", "dialplans.modules.user_call.phone"},
        {UserCallDeviceEnum::OnMobile, "OnMobile", "dialplans.modules.user_call.mobile"},
        {UserCallDeviceEnum::OnSecondNumber, "OnSecondNumber", "dialplans.modules.user_call.secondary_phone"},
    }},
    UserCallDeviceEnum::OnPhone};
using UserCallDevice = WireEnum<UserCallDeviceEnum, kUserCallDeviceValues>;

// Calls one user on one of the user's devices; the output is taken on time-out and is
// stored last, under "OntimeOut" ("Next" is neither read nor written).
class UserCallModule final : public ModuleRecord<UserCallModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"CallUser", "user_call", ModuleIcons::customer_support};

    // The template: an empty name at (0, 0).
    UserCallModule() = default;
    UserCallModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}
    UserCallModule(QString device, QString name, double xPos, double yPos);

    // Username of the user to call.
    std::optional<QString> user;
    // A wire value of UserCallDeviceEnum.
    QString device = QStringLiteral("OnPhone");
    // Longest duration in seconds; 0 is unlimited.
    qint64 maxTime = 0;
    // Music on hold: a music name.
    std::optional<QString> moh;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<UserCallModule> ownFields();
};

} // namespace halix
