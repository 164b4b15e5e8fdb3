/*
 * Describes the terminal module that hangs up, whose only data of its own is a motive. The motive
 * is kept as the stored text, and the table ties that text to an enumerator and a label key for
 * the form.
 */
#pragma once

#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/OnlyOutModule.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class HangupMotiveEnum { Congestion, Busy, Nothing };
// Renaming a middle text would break stored records, while a label key can change freely. The
// closing Nothing matches the initial value of motive.
inline constexpr EnumTable<HangupMotiveEnum, 3> kHangupMotiveValues{
    {{
        {HangupMotiveEnum::Congestion, "Congestion", "dialplans.modules.hangup.congestion"},
        {HangupMotiveEnum::Busy, "Busy", "dialplans.modules.hangup.busy"},
        {HangupMotiveEnum::Nothing, "Nothing", "dialplans.modules.hangup.nothing"},
    }},
    HangupMotiveEnum::Nothing};
using HangupMotive = WireEnum<HangupMotiveEnum, kHangupMotiveValues>;

// Ends the call with a motive.
class HangupModule final : public ModuleRecord<HangupModule, OnlyOutModule>
{
public:
    static constexpr ModuleTypeId kType{"Hangup", "hangup", ModuleIcons::hang_up};

    // The template: an empty name at (0, 0).
    HangupModule() = default;
    HangupModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // A wire value of HangupMotiveEnum.
    QString motive = QStringLiteral("Nothing");

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<HangupModule> ownFields();
};

} // namespace halix
