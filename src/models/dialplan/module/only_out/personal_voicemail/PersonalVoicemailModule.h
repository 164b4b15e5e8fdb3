#pragma once

#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/OnlyOutModule.h"
#include "models/dialplan/form/ModuleConfig.h"
#include "models/dialplan/module/only_out/voicemail/VoicemailModule.h"

namespace halix {

// Leaves the caller in a voicemail box after an announcement.
class PersonalVoicemailModule final : public ModuleRecord<PersonalVoicemailModule, OnlyOutModule>
{
public:
    static constexpr ModuleTypeId kType{"PersonnalVoiceMail", "personal_voicemail",
                                        ModuleIcons::recording_tape_bubble_circle};

    // The template: an empty name at (0, 0).
    PersonalVoicemailModule() = default;
    PersonalVoicemailModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // A wire value of VoicemailMessageEnum.
    QString message = QStringLiteral("Unavailable");

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<PersonalVoicemailModule> ownFields();
};

} // namespace halix
