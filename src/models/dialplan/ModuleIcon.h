/*
 * Gives dialplan modules their icons and colours as compile-time constants. Each icon constant
 * repeats the SVGIcon value of the same name, and ModuleIcon is a plain alias, so both spellings
 * have the same type and value. Being constexpr, an icon can sit in the static `kType` of a module
 * type, from which ModuleRecord::icon() returns it. Colours take the other path: a module kind
 * returns one from its color() override.
 */
#pragma once

// Icons and colours of the dialplan modules.

#include "constants/SVGIcon.h"

#include <QtGui/qrgb.h>

namespace halix {

using ModuleIcon = SVGIcon;

namespace ModuleIcons {
inline constexpr ModuleIcon add = SVGIcon::add;
inline constexpr ModuleIcon ai_prompt_spark = SVGIcon::ai_prompt_spark;
inline constexpr ModuleIcon asterisk = SVGIcon::asterisk;
inline constexpr ModuleIcon beach = SVGIcon::beach;
inline constexpr ModuleIcon brackets = SVGIcon::brackets;
inline constexpr ModuleIcon check = SVGIcon::check;
inline constexpr ModuleIcon chip = SVGIcon::chip;
inline constexpr ModuleIcon circle_clock = SVGIcon::circle_clock;
inline constexpr ModuleIcon contact_phonebook = SVGIcon::contact_phonebook;
inline constexpr ModuleIcon customer_support = SVGIcon::customer_support;
// The trailing underscore is needed because `delete` is a C++ keyword.
inline constexpr ModuleIcon delete_ = SVGIcon::delete_;
inline constexpr ModuleIcon fork = SVGIcon::fork;
inline constexpr ModuleIcon group_meeting_call = SVGIcon::group_meeting_call;
inline constexpr ModuleIcon hang_up = SVGIcon::hang_up;
inline constexpr ModuleIcon hierarchy = SVGIcon::hierarchy;
inline constexpr ModuleIcon incognito_mode = SVGIcon::incognito_mode;
inline constexpr ModuleIcon list = SVGIcon::list;
inline constexpr ModuleIcon location_pin = SVGIcon::location_pin;
inline constexpr ModuleIcon macro_call = SVGIcon::macro_call;
inline constexpr ModuleIcon macro_return = SVGIcon::macro_return;
inline constexpr ModuleIcon mobile_phone = SVGIcon::mobile_phone;
inline constexpr ModuleIcon outgoing_call = SVGIcon::outgoing_call;
inline constexpr ModuleIcon phone = SVGIcon::phone;
inline constexpr ModuleIcon phone_cross = SVGIcon::phone_cross;
inline constexpr ModuleIcon phone_idle = SVGIcon::phone_idle;
inline constexpr ModuleIcon phone_ringing = SVGIcon::phone_ringing;
inline constexpr ModuleIcon question_computer = SVGIcon::question_computer;
inline constexpr ModuleIcon recording_tape_bubble_circle = SVGIcon::recording_tape_bubble_circle;
inline constexpr ModuleIcon steps_number = SVGIcon::steps_number;
inline constexpr ModuleIcon tape_cassette_record = SVGIcon::tape_cassette_record;
inline constexpr ModuleIcon user_check_validate = SVGIcon::user_check_validate;
inline constexpr ModuleIcon user_identifier_card = SVGIcon::user_identifier_card;
inline constexpr ModuleIcon user_multiple_group = SVGIcon::user_multiple_group;
inline constexpr ModuleIcon volume_level_high = SVGIcon::volume_level_high;
inline constexpr ModuleIcon warning_crescent_moon = SVGIcon::warning_crescent_moon;
inline constexpr ModuleIcon watch_circle_time = SVGIcon::watch_circle_time;
inline constexpr ModuleIcon web = SVGIcon::web;
} // namespace ModuleIcons

// ARGB colours; the alpha is part of the value.
namespace ModuleColors {
// The leading FF makes it opaque; 0x000000 alone would have alpha 0, a fully transparent black.
inline constexpr QRgb kBase = 0xFF000000;        // the base module and the classic kind
// Read as AARRGGBB: alpha C8 is 200 of 255, about 78% opaque, then red 108, green 92, blue 231.
// QColor::fromRgba keeps this alpha, while the QColor(QRgb) constructor ignores it and gives an
// opaque colour.
inline constexpr QRgb kConditional = 0xC86C5CE7; // the conditional kind
// OnlyOutModule::color() returns this, so a change recolours each type that keeps that override.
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
