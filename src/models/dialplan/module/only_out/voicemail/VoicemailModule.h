#pragma once

#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/OnlyOutModule.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class VoicemailMessageEnum {
    Nothing,
    Instruction,
    Unavailable,
    UnavailableThenInstruction,
    Busy,
    BusyThenInstruction
};
inline constexpr EnumTable<VoicemailMessageEnum, 6> kVoicemailMessageValues{
    {{
        {VoicemailMessageEnum::Nothing, "Nothing", "dialplans.modules.voicemail.nothing"},
        {VoicemailMessageEnum::Instruction, "Instruction", "dialplans.modules.voicemail.instructions"},
        {VoicemailMessageEnum::Unavailable, "Unavailable", "dialplans.modules.voicemail.unavailable"},
        {VoicemailMessageEnum::UnavailableThenInstruction, "UnavailableThenInstruction",
         "dialplans.modules.voicemail.unavailable_then_instructions"},
        {VoicemailMessageEnum::Busy, "Busy", "dialplans.modules.voicemail.busy"},
        {VoicemailMessageEnum::BusyThenInstruction, "BusyThenInstruction",
         "dialplans.modules.voicemail.busy_then_instructions"},
    }},
    VoicemailMessageEnum::Nothing};
using VoicemailMessage = WireEnum<VoicemailMessageEnum, kVoicemailMessageValues>;

// Leaves the caller in the company box or the box of a user or a group.
class VoicemailModule final : public ModuleRecord<VoicemailModule, OnlyOutModule>
{
public:
    static constexpr ModuleTypeId kType{"VoiceMail", "voicemail", ModuleIcons::recording_tape_bubble_circle};

    // The template: an empty name at (0, 0).
    VoicemailModule() = default;
    VoicemailModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // A wire value of VoicemailMessageEnum.
    QString message = QStringLiteral("Unavailable");
    // "EntrepriseVm" (the company box), a username or a group name.
    QString destination = QStringLiteral("EntrepriseVm");

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<VoicemailModule> ownFields();
};

} // namespace halix
