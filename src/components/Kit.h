#pragma once

#include "constants/SVGIcon.h"
#include "constants/Theme.h"
#include "constants/Validators.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Small shared pieces of the interface kit: texts, colours, fonts and validators.
namespace halix::ui {

// The text of a translation key, with "$1", "$2"... replaced by `values`.
QString translate(const QString& key, const QStringList& values = {});

// Colours of the console, by role.
namespace colors {
inline constexpr QRgb primary = kColorPrimary;
inline constexpr QRgb canvas = kColorCanvas;
inline constexpr QRgb darkSlate = kColorDarkSlate;
inline constexpr QRgb lightGrey = kColorLightGrey;
inline constexpr QRgb midGrey = kColorMidGrey;
inline constexpr QRgb translucentMidGrey = kColorMidGreyTranslucent;
inline constexpr QRgb error = kColorError;
inline constexpr QRgb success = kColorSuccess;
inline constexpr QRgb amber = kColorAmber;
inline constexpr QRgb translucentDarkSlate = kColorDarkSlateTranslucent;
inline QColor warning()
{
    return kWarningColor;
}
} // namespace colors

inline QColor color(QRgb argb)
{
    return QColor::fromRgba(argb);
}

// The console's font at a size in pixels.
QFont appFont(int pixelSize, bool bold = false);

using Icon = SVGIcon;

using Validator = halix::Validator;

} // namespace halix::ui
