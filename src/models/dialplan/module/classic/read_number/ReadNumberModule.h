/*
 * Declares the module that speaks a number, along with the two value tables behind its string
 * members. Type and mode are held as wire strings; the tables pair those strings with enum values
 * and with the translation keys that the form's choices use.
 */
#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// CallerIdNumber and DialedNumber take nothing from the variable member, and the form hides that
// field for them.
enum class ReadNumberTypeEnum { StaticVar, DynamicVar, Number, CallerIdNumber, DialedNumber };
// A new type needs a row here and a larger table size. The value after the rows, Number, matches
// the initial value of the type member.
inline constexpr EnumTable<ReadNumberTypeEnum, 5> kReadNumberTypeValues{
    {{
        {ReadNumberTypeEnum::StaticVar, "StaticVar", "dialplans.modules.read_number.static_var"},
        {ReadNumberTypeEnum::DynamicVar, "DynamicVar", "dialplans.modules.read_number.dynamic_var"},
        {ReadNumberTypeEnum::Number, "Number", "dialplans.modules.read_number.number_below"},
        {ReadNumberTypeEnum::CallerIdNumber, "CallerIdNumber", "dialplans.modules.read_number.caller_id_number"},
        {ReadNumberTypeEnum::DialedNumber, "DialedNumber", "dialplans.modules.read_number.dialed_number"},
    }},
    ReadNumberTypeEnum::Number};
using ReadNumberType = WireEnum<ReadNumberTypeEnum, kReadNumberTypeValues>;

// ReadNumber speaks the number whole, ReadDigits digit by digit.
enum class ReadNumberModeEnum { ReadNumber, ReadDigits };
inline constexpr EnumTable<ReadNumberModeEnum, 2> kReadNumberModeValues{
    {{
        {ReadNumberModeEnum::ReadNumber, "ReadNumber", "dialplans.modules.read_number.read_number"},
        {ReadNumberModeEnum::ReadDigits, "ReadDigits", "dialplans.modules.read_number.read_digits"},
    }},
    ReadNumberModeEnum::ReadNumber};
using ReadNumberMode = WireEnum<ReadNumberModeEnum, kReadNumberModeValues>;

// Speaks a number to the caller, whole or digit by digit.
class ReadNumberModule final : public ModuleRecord<ReadNumberModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"SayNumber", "read_number", ModuleIcons::steps_number};

    // The template: an empty name at (0, 0).
    ReadNumberModule() = default;
    ReadNumberModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}
    // Mode, name and type are all strings, so the compiler cannot catch a wrong order. Mode and
    // type are stored as given, without a check against the tables.
    ReadNumberModule(QString mode, QString name, QString type, double xPos, double yPos);

    // A wire value of ReadNumberTypeEnum: where the number comes from.
    QString type = QStringLiteral("Number");
    // The variable, or the number itself for "Number".
    std::optional<QString> variable;
    // A wire value of ReadNumberModeEnum.
    QString mode = QStringLiteral("ReadNumber");

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<ReadNumberModule> ownFields();
};

} // namespace halix
