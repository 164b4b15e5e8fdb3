#pragma once

// The small badge drawn at a module's output (at the first cell of its path, or large while
// the user picks a module to link). Plain data; the editor paints it.

#include "models/dialplan/ModuleIcon.h"

#include <QString>

#include <optional>

namespace halix {

struct OutputIndicator
{
    // What the badge shows: an icon, or a text (a choice key).
    enum class ChildKind { Icon, Text };

    ChildKind childKind = ChildKind::Icon;
    ModuleIcon icon{}; // unused by a text badge
    QString text;
    // Icon height in px, or text size in pt.
    double childSize = 16;
    // None: the theme's canvas colour.
    std::optional<QRgb> childColor;
    bool childBold = false;

    double borderWidth = 1;
    QRgb borderColor = kBorderColor;
    QRgb fillColor = 0;
    double size = 24;
    double inset = 4;
    double cornerRadius = 5;

    static constexpr QRgb kBorderColor = 0xFFDFE6E9;

    // The true and false badges; `size` none gives 24 x multiplier, `borderWidth` none the
    // multiplier.
    static OutputIndicator OnTrue(std::optional<double> size = std::nullopt, double multiplier = 1,
                                  std::optional<double> borderWidth = std::nullopt);
    static OutputIndicator OnFalse(std::optional<double> size = std::nullopt, double multiplier = 1,
                                   std::optional<double> borderWidth = std::nullopt);
    // A choice key as text.
    static OutputIndicator Digit(const QString& text);

    friend bool operator==(const OutputIndicator&, const OutputIndicator&) = default;
};

// The "+" tile of an unlinked output: drawn at (x * 64, y * 64) px.
struct DialplanAddModuleTile
{
    double x = 0;
    double y = 0;
    QString moduleName;
    QString outputKey;

    friend bool operator==(const DialplanAddModuleTile&, const DialplanAddModuleTile&) = default;
};

} // namespace halix
