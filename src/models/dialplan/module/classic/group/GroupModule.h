#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class GroupModuleStrategyEnum { RingAll, Hunt };
inline constexpr EnumTable<GroupModuleStrategyEnum, 2> kGroupModuleStrategyValues{
    {{
        {GroupModuleStrategyEnum::RingAll, "RingAll", "dialplans.modules.group.ring_all"},
        {GroupModuleStrategyEnum::Hunt, "Hunt", "dialplans.modules.group.hunt"},
    }},
    GroupModuleStrategyEnum::RingAll};
using GroupModuleStrategy = WireEnum<GroupModuleStrategyEnum, kGroupModuleStrategyValues>;

// One member of a group module.
struct GroupUser
{
    // Username of the member.
    QString name;
    bool callTel = true;
    bool callMobile = false;
    bool callSecondary = false;

    static const json::Fields<GroupUser>& jsonFields();

    friend bool operator==(const GroupUser&, const GroupUser&) = default;
};

// Rings a list of users, all at once or one after the other.
class GroupModule final : public ModuleRecord<GroupModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"Group", "group", ModuleIcons::user_multiple_group};

    // The template: an empty name at (0, 0).
    GroupModule() = default;
    GroupModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}
    GroupModule(QString name, QString strategy, double xPos, double yPos);

    // A wire value of GroupModuleStrategyEnum.
    QString strategy = QStringLiteral("RingAll");
    // Music on hold: a music name.
    std::optional<QString> moh;
    // Ring time in seconds; 0 is unlimited.
    qint64 ringTime = 0;
    bool detectMobile = false;
    bool blockMissedCall = false;
    // The members, in order.
    QList<GroupUser> allChild;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<GroupModule> ownFields();
};

} // namespace halix
