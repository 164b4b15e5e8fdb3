#pragma once

// Icons and colours of the dialplan modules.
//
// ModuleIcon names an icon of the console's icon set by its enumeration member name
// ("circle_clock"); it becomes the icon enumeration itself once that is available, and the
// constants below keep their names.

#include <QtGui/qrgb.h>

#include <string_view>

namespace halix {

using ModuleIcon = std::string_view;

namespace ModuleIcons {
inline constexpr ModuleIcon add{"add"};
inline constexpr ModuleIcon ai_prompt_spark{"ai_prompt_spark"};
inline constexpr ModuleIcon asterisk{"asterisk"};
inline constexpr ModuleIcon beach{"beach"};
inline constexpr ModuleIcon brackets{"brackets"};
inline constexpr ModuleIcon check{"check"};
inline constexpr ModuleIcon chip{"chip"};
inline constexpr ModuleIcon circle_clock{"circle_clock"};
inline constexpr ModuleIcon contact_phonebook{"contact_phonebook"};
inline constexpr ModuleIcon customer_support{"customer_support"};
inline constexpr ModuleIcon delete_{"delete"};
inline constexpr ModuleIcon fork{"fork"};
inline constexpr ModuleIcon group_meeting_call{"group_meeting_call"};
inline constexpr ModuleIcon hang_up{"hang_up"};
inline constexpr ModuleIcon hierarchy{"hierarchy"};
inline constexpr ModuleIcon incognito_mode{"incognito_mode"};
inline constexpr ModuleIcon list{"list"};
inline constexpr ModuleIcon location_pin{"location_pin"};
inline constexpr ModuleIcon macro_call{"macro_call"};
inline constexpr ModuleIcon macro_return{"macro_return"};
inline constexpr ModuleIcon mobile_phone{"mobile_phone"};
inline constexpr ModuleIcon outgoing_call{"outgoing_call"};
inline constexpr ModuleIcon phone{"phone"};
inline constexpr ModuleIcon phone_idle{"phone_idle"};
inline constexpr ModuleIcon phone_ringing{"phone_ringing"};
inline constexpr ModuleIcon question_computer{"question_computer"};
inline constexpr ModuleIcon recording_tape_bubble_circle{"recording_tape_bubble_circle"};
inline constexpr ModuleIcon steps_number{"steps_number"};
inline constexpr ModuleIcon tape_cassette_record{"tape_cassette_record"};
inline constexpr ModuleIcon user_check_validate{"user_check_validate"};
inline constexpr ModuleIcon user_identifier_card{"user_identifier_card"};
inline constexpr ModuleIcon user_multiple_group{"user_multiple_group"};
inline constexpr ModuleIcon volume_level_high{"volume_level_high"};
inline constexpr ModuleIcon warning_crescent_moon{"warning_crescent_moon"};
inline constexpr ModuleIcon watch_circle_time{"watch_circle_time"};
inline constexpr ModuleIcon web{"web"};
} // namespace ModuleIcons

// ARGB colours; the alpha is part of the value.
namespace ModuleColors {
inline constexpr QRgb kBase = 0xFF000000;        // the base module and the classic kind
inline constexpr QRgb kConditional = 0xC86C5CE7; // the conditional kind
inline constexpr QRgb kTerminal = 0xC8D63031;    // the terminal kind
inline constexpr QRgb kVariableCall = 0xC800B894;
inline constexpr QRgb kSmartRai = 0xC80984E3;
// 0xFFFDCB6E with its HSL lightness set to 0.5.
inline constexpr QRgb kPostalDark = 0xFFFCA503;
inline constexpr QRgb kPositive = 0xC800CEC9;
inline constexpr QRgb kNegative = 0xC8E17055;
inline constexpr QRgb kNoExit = 0xC8636E72;
} // namespace ModuleColors

} // namespace halix
