#pragma once

#include <QColor>
#include <QString>

namespace halix {

// Palette by role (ARGB; the 0xC8 alpha is part of several colours).
inline constexpr QRgb kColorPrimary = 0xFF0984E3;              // primary blue
inline constexpr QRgb kColorCanvas = 0xFFF8F9FF;               // the theme's canvas colour (surface)
inline constexpr QRgb kColorDarkSlate = 0xFF2D3436;            // on-surface text, drawer, title gradient start
inline constexpr QRgb kColorLightGrey = 0xFFDFE6E9;            // icons, text on blue or dark bars
inline constexpr QRgb kColorMidGrey = 0xFF636E72;              // checkbox border, gauge labels
inline constexpr QRgb kColorMidGreyTranslucent = 0xC8636E72;   // off state of switches and radios
inline constexpr QRgb kColorError = 0xC8D63031;                // errors, destructive buttons
inline constexpr QRgb kColorSuccess = 0xC800B894;              // success, adding buttons
inline constexpr QRgb kColorAmber = 0xFFFDCB6E;                // middle range of a gauge
inline constexpr QRgb kColorDarkSlateTranslucent = 0xC82D3436; // icon button gradient start
inline constexpr QRgb kColorOutline = 0xFFB2C0C3;              // borders of boxes, tables and footers
inline constexpr QRgb kColorUnsaved = kColorAmber;             // the menu's unsaved-changes line
inline constexpr QRgb kColorOutlineLight = kColorLightGrey;    // light outline: code boxes, detail panels
inline constexpr QRgb kColorTableRule = 0xC8B2C0C3;            // lines between the rows of page tables
inline constexpr QRgb kColorIconButtonHover = 0x0ADFE6E9;      // hovered round icon buttons
inline constexpr QRgb kColorOnBubble = 0xFFFFFFFF;             // text on the assistant's bubble

// Amber with its HSL lightness set to 0.5: warning notifications and texts.
QColor postalDarkColor();
inline const QColor kColorPostalDark = postalDarkColor();
inline const QColor kWarningColor = kColorPostalDark;

// Shadow of the raised surfaces (a module's card, the dialogs): colour, offset down, blur.
inline constexpr QRgb kRaisedShadowColor = kColorMidGreyTranslucent;
inline constexpr int kRaisedShadowOffset = 2;
inline constexpr int kRaisedShadowBlur = 10;

// Hover and focus colour: primary blue at alpha 25 of 255.
inline constexpr int kHoverAlpha = 25;

// Default icon colour and size.
inline constexpr QRgb kIconColor = kColorLightGrey;
inline constexpr int kIconSize = 16;

// Corner radii.
inline constexpr int kRadius = 10;         // fields, buttons, containers, notifications, tables
inline constexpr int kDialogRadius = 20;   // dialogs
inline constexpr int kCheckboxRadius = 2;  // checkboxes
inline constexpr int kCheckboxBorder = 2;  // checkbox border width
inline constexpr int kScrollbarMargin = 8; // scrollbar thumb distance from the edge

// Default width of fields.
inline constexpr int kFieldWidth = 450;

// Font of every text.
inline const QString kFontFamily = QStringLiteral("Nunito");

// Table heading text.
inline constexpr int kTableHeadingFontSize = 18;

// Duration of the theme switch animation, in milliseconds.
inline constexpr int kThemeAnimationMs = 200;

} // namespace halix
