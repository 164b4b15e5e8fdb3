/*
 * Describes a condition that tests one variable with one comparison and leaves by one of two
 * exits. Each of the two enumerations has a table that ties its enumerators to a stored text and a
 * label key, and a WireEnum alias through which the form offers them. The record itself keeps the
 * stored texts as plain QString members, not the enumerators. The field list carries those members
 * to and from storage, while the form configuration reads them and supplies writers that change
 * them.
 */
#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// What the condition tests.
enum class VarConditionVarTypeEnum {
    CustomStatic,
    CustomDynamic,
    AnsweredTime,
    CallerId,
    CallerIdName,
    CallerIdNumber,
    Sda,
    CalledNumber
};
// The row count 8 must follow the enumeration when a kind is added. Each middle text is what
// variableType holds and what is stored, so renaming one would break existing records; the label
// key can change freely. The closing CustomDynamic matches the initial value of variableType.
inline constexpr EnumTable<VarConditionVarTypeEnum, 8> kVarConditionVarTypeValues{
    {{
        {VarConditionVarTypeEnum::CustomStatic, "CustomStatic", "dialplans.modules.var_condition.custom_static"},
        {VarConditionVarTypeEnum::CustomDynamic, "CustomDynamic", "dialplans.modules.var_condition.custom_dynamic"},
        {VarConditionVarTypeEnum::AnsweredTime, "AnsweredTime", "dialplans.modules.var_condition.answered_time"},
        {VarConditionVarTypeEnum::CallerId, "CallerId", "dialplans.modules.var_condition.caller_id"},
        {VarConditionVarTypeEnum::CallerIdName, "CallerIdName", "dialplans.modules.var_condition.caller_id_name"},
        {VarConditionVarTypeEnum::CallerIdNumber, "CallerIdNumber", "dialplans.modules.var_condition.caller_id_number"},
        {VarConditionVarTypeEnum::Sda, "Sda", "dialplans.modules.var_condition.sda"},
        {VarConditionVarTypeEnum::CalledNumber, "CalledNumber", "dialplans.modules.var_condition.called_number"},
    }},
    VarConditionVarTypeEnum::CustomDynamic};
using VarConditionVarType = WireEnum<VarConditionVarTypeEnum, kVarConditionVarTypeValues>;

// The comparison.
enum class VarConditionConditionEnum {
    Equal,
    NotEqual,
    SizeEqual,
    SizeNotEqual,
    SizeSmallerThan,
    SizeLargerThan,
    StartWith,
    EndWith
};
// Laid out like the table above. Stored text and label key can't be derived from each other:
// NotEqual, for example, is labelled by different_from.
inline constexpr EnumTable<VarConditionConditionEnum, 8> kVarConditionConditionValues{
    {{
        {VarConditionConditionEnum::Equal, "Equal", "dialplans.modules.var_condition.equals_to"},
        {VarConditionConditionEnum::NotEqual, "NotEqual", "dialplans.modules.var_condition.different_from"},
        {VarConditionConditionEnum::SizeEqual, "SizeEqual", "dialplans.modules.var_condition.size_equals_to"},
        {VarConditionConditionEnum::SizeNotEqual, "SizeNotEqual",
         "dialplans.modules.var_condition.size_different_from"},
        {VarConditionConditionEnum::SizeSmallerThan, "SizeSmallerThan",
         "dialplans.modules.var_condition.size_smaller_than"},
        {VarConditionConditionEnum::SizeLargerThan, "SizeLargerThan",
         "dialplans.modules.var_condition.size_larger_than"},
        {VarConditionConditionEnum::StartWith, "StartWith", "dialplans.modules.var_condition.starts_with"},
        {VarConditionConditionEnum::EndWith, "EndWith", "dialplans.modules.var_condition.ends_with"},
    }},
    VarConditionConditionEnum::Equal};
using VarConditionCondition = WireEnum<VarConditionConditionEnum, kVarConditionConditionValues>;

// Compares a value of the call with a given value; the exits are the kind's, stored under
// "OnTrue" and "OnFalse".
class VarConditionModule final : public ModuleRecord<VarConditionModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"VarCondition", "var_condition", ModuleIcons::question_computer};

    // A new condition compares a CustomDynamic variable using Equal, with customVar and value
    // still unset.
    VarConditionModule() = default;
    VarConditionModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // A wire value of VarConditionVarTypeEnum.
    QString variableType = QStringLiteral("CustomDynamic");
    // The variable tested by the two custom kinds.
    std::optional<QString> customVar;
    // A wire value of VarConditionConditionEnum.
    QString operation = QStringLiteral("Equal");
    // The operand, held as text for every operation. Unset is distinct from an empty string.
    std::optional<QString> value;

    // Const because it only reads the members; later edits go through the writers placed in the
    // controls.
    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    // Static because the list holds member pointers, not values, and so serves every record of the
    // type.
    static ModuleFieldList<VarConditionModule> ownFields();
};

} // namespace halix
