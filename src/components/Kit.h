#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Small shared pieces of the interface kit: texts, colours, fonts, validators and notices.
namespace halix::ui {

// The text of a translation key, with "$1", "$2"... replaced by `values`.
QString translate(const QString& key, const QStringList& values = {});

// Colours of the console, by role.
namespace colors {
inline constexpr QRgb primary = 0xFF0984E3;
inline constexpr QRgb darkSlate = 0xFF2D3436;
inline constexpr QRgb lightGrey = 0xFFDFE6E9;
inline constexpr QRgb midGrey = 0xFF636E72;
inline constexpr QRgb translucentMidGrey = 0xC8636E72;
inline constexpr QRgb error = 0xC8D63031;
inline constexpr QRgb success = 0xC800B894;
inline constexpr QRgb amber = 0xFFFDCB6E;
inline constexpr QRgb translucentDarkSlate = 0xC82D3436;
QColor warning(); // amber with its HSL lightness set to 0.5
} // namespace colors

inline QColor color(QRgb argb)
{
    return QColor::fromRgba(argb);
}

// The console's font at a size in pixels.
QFont appFont(int pixelSize, bool bold = false);

// An icon by its name (underscores, as in the icon enumeration).
using Icon = QString;

// A validator answers a translation key when it refuses a text.
using Validator = std::function<std::optional<QString>(const std::optional<QString>&)>;
Validator mandatory();

// Short notices at the bottom of the window.
void notifySuccess(QWidget* context, const QString& key);
void notifyError(QWidget* context, const QString& key);

} // namespace halix::ui
