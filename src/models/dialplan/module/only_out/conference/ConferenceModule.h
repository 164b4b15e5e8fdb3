#pragma once

#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/OnlyOutModule.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class ConferenceVideoModeEnum { None, follow_talker, last_marked, first_marked };
inline constexpr EnumTable<ConferenceVideoModeEnum, 4> kConferenceVideoModeValues{
    {{
        {ConferenceVideoModeEnum::None, "None", "shared.none_m"},
        {ConferenceVideoModeEnum::follow_talker, "follow_talker", "dialplans.modules.conference.follow_talker"},
        {ConferenceVideoModeEnum::last_marked, "last_marked", "dialplans.modules.conference.follow_last_marked"},
        {ConferenceVideoModeEnum::first_marked, "first_marked", "dialplans.modules.conference.follow_first_marked"},
    }},
    ConferenceVideoModeEnum::None};
using ConferenceVideoMode = WireEnum<ConferenceVideoModeEnum, kConferenceVideoModeValues>;

// The caller's role offered by the form; never stored: it reads and writes the two flags
// `isAdmin` and `isMarked`. The texts of the table are the entries' keys.
enum class ConferenceUserTypeEnum { Attendee, Organizer, Administrator, OrganizerAdministrator };
inline constexpr EnumTable<ConferenceUserTypeEnum, 4> kConferenceUserTypeValues{
    {{
        {ConferenceUserTypeEnum::Attendee, "Attendee", "dialplans.modules.conference.attendee"},
        {ConferenceUserTypeEnum::Organizer, "Organizer", "dialplans.modules.conference.organizer"},
        {ConferenceUserTypeEnum::Administrator, "Administrator", "dialplans.modules.conference.admin"},
        {ConferenceUserTypeEnum::OrganizerAdministrator, "OrganizerAdministrator",
         "dialplans.modules.conference.organizer_admin"},
    }},
    ConferenceUserTypeEnum::Attendee};
using ConferenceUserType = WireEnum<ConferenceUserTypeEnum, kConferenceUserTypeValues>;

// Puts the caller into a conference room.
class ConferenceModule final : public ModuleRecord<ConferenceModule, OnlyOutModule>
{
public:
    static constexpr ModuleTypeId kType{"Conference", "conference", ModuleIcons::group_meeting_call};

    // The template: an empty name at (0, 0).
    ConferenceModule() = default;
    ConferenceModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // The room channel, "0" to "9".
    QString number = QStringLiteral("0");
    bool isAdmin = false;
    bool isMarked = false;
    bool isQuiet = false;
    bool waitMarked = false;
    bool endMarked = false;
    bool announceJoinQuit = true;
    bool playDTMF = false;
    std::optional<QString> pin;
    // Music while the caller is alone: a music name.
    std::optional<QString> mohEmpty;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<ConferenceModule> ownFields();
};

} // namespace halix
