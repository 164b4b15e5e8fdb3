#pragma once

// Colours and sizes of the dialplan editor canvas.

#include "constants/Theme.h"

#include <QtGui/qrgb.h>

namespace halix {

inline constexpr QRgb kDialplanCanvasColor = 0xC8DFE6E9;      // editor canvas background
inline constexpr QRgb kDialplanTileBorder = 0xFFDFE6E9;       // tile borders, label text, path band
inline constexpr QRgb kDialplanAddTileColor = 0xC8636E72;     // "+" tile
inline constexpr QRgb kDialplanUnavailableColor = 0xC8D63031; // unavailable cell (at opacity 0.2)
inline constexpr QRgb kDialplanGridDotColor = 0xC80984E3;     // grid dots (at opacity 0.1)
inline constexpr QRgb kDialplanPathFrameColor = 0xFF0984E3;   // highlight of a picked cell
inline constexpr QRgb kDialplanLinkShadow = 0xFF2D3436;       // shadow of a picked link
inline constexpr QRgb kDialplanDragIconColor = 0xFF636E72;    // drag cursor icon
inline constexpr QRgb kDialplanHintTextColor = 0xFFDFE6E9;    // hint overlay lines
inline constexpr QRgb kDialplanHintShadow = 0xFF636E72;       // hint overlay inner shadow

inline constexpr double kDialplanCellSize = 64;
inline constexpr double kDialplanCanvasWidth = 7680;
inline constexpr double kDialplanCanvasHeight = 6400;
inline constexpr double kDialplanMinScale = 0.5;
inline constexpr double kDialplanMaxScale = 1.5;
inline constexpr double kDialplanBoundaryMargin = 300;

// Modules drawer.
inline constexpr int kModulesDrawerWidth = 300;
inline constexpr QRgb kDrawerShadowColor = 0x4D636E72;   // 0xFF636E72 at alpha 0.3
inline constexpr QRgb kDrawerHoverBorder = 0xFFDFE6E9;   // square border and text of a hovered line
inline constexpr QRgb kDrawerGradientStart = 0xFF2D3436; // title bars, bottom left
inline constexpr QRgb kDrawerGradientEnd = 0xFF0984E3;   // title bars, top right

// Details panel.
inline constexpr int kDetailsPanelWidth = 512;
inline constexpr int kDetailsPanelHeight = 704;
inline constexpr int kModuleViewWidth = 384;
inline constexpr QRgb kDetailsPanelTint = 0xFF2D3436; // at opacity 0.6, 0.4 by hover
inline constexpr QRgb kDetailsEmptyTint = 0xFF636E72; // at opacity 0.1
inline constexpr QRgb kStarIdleColor = 0xFFDFE6E9;
inline constexpr QRgb kMenuBackdrop = 0x1A2D3436; // 0xFF2D3436 at opacity 0.1
inline constexpr QRgb kDeleteLinkColor = 0xC8D63031;

} // namespace halix
