#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class TestStatusTypeEnum { available, connectok };
inline constexpr EnumTable<TestStatusTypeEnum, 2> kTestStatusTypeValues{
    {{
        {TestStatusTypeEnum::available, "available", "dialplans.modules.test_status.available"},
        {TestStatusTypeEnum::connectok, "connectok", "dialplans.modules.test_status.connect_ok"},
    }},
    TestStatusTypeEnum::available};
using TestStatusType = WireEnum<TestStatusTypeEnum, kTestStatusTypeValues>;

// Branches on a test of the phones of a list of users; the exits are stored under
// "PhoneAvailable" and "PhoneNotAvailable".
class TestStatusModule final : public ModuleRecord<TestStatusModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"TestStatut", "test_status", ModuleIcons::user_check_validate};

    TestStatusModule() = default;
    TestStatusModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // The tested users, by username.
    QList<QString> users;
    // A wire value of TestStatusTypeEnum.
    QString type = QStringLiteral("available");

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<TestStatusModule> ownFields();
};

} // namespace halix
