#pragma once

#include "components/AnchoredTooltip.h"
#include "components/Kit.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

namespace halix::ui {

// What a painted table cell shows: a text, optionally after an icon or a picture, or inside a
// status chip, with a tooltip and a tap action. Compared without the action.
struct TableCell
{
    QString text;
    std::optional<Icon> icon;
    QColor color; // icon tint or chip colour; invalid: the text colour
    QPixmap picture;
    bool chip = false;
    QString tooltip;                        // already translated
    std::optional<TooltipSide> tooltipSide; // beside the icon rather than under the pointer
    std::function<void()> onTap;

    bool operator==(const TableCell& other) const
    {
        return text == other.text && icon == other.icon && color == other.color &&
               picture.cacheKey() == other.picture.cacheKey() && chip == other.chip && tooltip == other.tooltip &&
               tooltipSide == other.tooltipSide;
    }
};

} // namespace halix::ui
