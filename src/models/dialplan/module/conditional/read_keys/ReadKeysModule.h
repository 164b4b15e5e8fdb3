#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class ReadKeysVarTypeEnum { Static, Dynamic };
inline constexpr EnumTable<ReadKeysVarTypeEnum, 2> kReadKeysVarTypeValues{
    {{
        {ReadKeysVarTypeEnum::Static, "Static", "dialplans.modules.variable_call.static"},
        {ReadKeysVarTypeEnum::Dynamic, "Dynamic", "dialplans.modules.variable_call.dynamic"},
    }},
    ReadKeysVarTypeEnum::Dynamic};
using ReadKeysVarType = WireEnum<ReadKeysVarTypeEnum, kReadKeysVarTypeValues>;

// Reads keys typed by the caller into a variable. The exits are stored under "OnReadOk" and
// "OnTimeOut"; without a time limit the module shows the first one only.
class ReadKeysModule final : public ModuleRecord<ReadKeysModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"ReadKey", "read_keys", ModuleIcons::asterisk};

    ReadKeysModule() = default;
    ReadKeysModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // Number of keys to read.
    qint64 size = 1;
    // Longest wait in seconds; 0 is no limit and no time-out output.
    qint64 timeout = 15;
    std::optional<QString> variable;
    // A wire value of ReadKeysVarTypeEnum.
    QString variableType = QStringLiteral("Static");

    QString onTrueLabel() const override { return QStringLiteral("next"); }
    QString onFalseLabel() const override { return QStringLiteral("timeout"); }

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<ReadKeysModule> ownFields();

    // Two outputs while a time limit is set; else one, keyed "onTrue". A hidden `onFalse`
    // is kept, written and still counts in hasNext.
    QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const override;
};

} // namespace halix
