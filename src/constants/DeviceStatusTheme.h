#pragma once

// Colours of the live phone states.

#include <QtGui/qrgb.h>

namespace halix {

inline constexpr QRgb kStatusUnknownColor = 0xC8636E72;
inline constexpr QRgb kStatusIdleColor = 0xC800B894;
inline constexpr QRgb kStatusInUseColor = 0xC80984E3; // also ringing
inline constexpr QRgb kStatusBusyColor = 0xC8E17055;  // also ringing while in use
inline constexpr QRgb kStatusFaultColor = 0xC8D63031; // invalid, not initialised, switched off
inline constexpr QRgb kStatusOnHoldColor = 0xFFFDCB6E;
inline constexpr QRgb kStatusSleepingColor = 0xC86C5CE7;

} // namespace halix
