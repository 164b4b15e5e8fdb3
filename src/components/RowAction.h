#pragma once

#include "components/Kit.h"

#include <QColor>
#include <QString>

#include <functional>

namespace halix::ui {

// An icon action at the end of a table row, painted by the table's delegate: its icon in a
// colour, a tooltip key and what a tap does. Compared without the action.
struct RowAction
{
    Icon icon;
    QColor color;
    QString tooltipKey;
    std::function<void()> onTap;

    bool operator==(const RowAction& other) const
    {
        return icon == other.icon && color == other.color && tooltipKey == other.tooltipKey;
    }
};

} // namespace halix::ui
