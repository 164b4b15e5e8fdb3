#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class AlterCIDActionEnum { ChangeCid, AddToCid };
inline constexpr EnumTable<AlterCIDActionEnum, 2> kAlterCIDActionValues{
    {{
        {AlterCIDActionEnum::ChangeCid, "ChangeCid", "dialplans.modules.alter_cid.change_cid"},
        {AlterCIDActionEnum::AddToCid, "AddToCid", "dialplans.modules.alter_cid.add_to_cid"},
    }},
    AlterCIDActionEnum::ChangeCid};
using AlterCIDAction = WireEnum<AlterCIDActionEnum, kAlterCIDActionValues>;

// Changes the caller identity presented for the call, replacing it or adding to it.
class AlterCIDModule final : public ModuleRecord<AlterCIDModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"AlterCID", "alter_cid", ModuleIcons::user_identifier_card};

    // The template: an empty name at (0, 0).
    AlterCIDModule() = default;
    AlterCIDModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // A wire value of AlterCIDActionEnum.
    QString action = QStringLiteral("ChangeCid");
    std::optional<QString> callerIDName;
    std::optional<QString> callerIDNumber;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<AlterCIDModule> ownFields();
};

} // namespace halix
