#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

namespace set_var {
enum class VarTypeEnum { Static, Dynamic };
inline constexpr EnumTable<VarTypeEnum, 2> kVarTypeValues{
    {{
        {VarTypeEnum::Static, "Static", "dialplans.modules.variable_call.static"},
        {VarTypeEnum::Dynamic, "Dynamic", "dialplans.modules.variable_call.dynamic"},
    }},
    VarTypeEnum::Dynamic};
using VarType = WireEnum<VarTypeEnum, kVarTypeValues>;
} // namespace set_var

// Sets a static or dynamic variable to a value.
class SetVarModule final : public ModuleRecord<SetVarModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"SetVar", "set_var", ModuleIcons::brackets};

    // The template: an empty name at (0, 0).
    SetVarModule() = default;
    SetVarModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    std::optional<QString> variable;
    // A wire value of set_var::VarTypeEnum.
    QString variableType = QStringLiteral("Dynamic");
    std::optional<QString> value;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<SetVarModule> ownFields();
};

} // namespace halix
