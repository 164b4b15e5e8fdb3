#pragma once

#include "utils/dialplan/OutputIndicator.h"

#include <QPainter>

namespace halix::ui {

// Draws an output badge: a rounded square of `size` with its border and fill, the icon or
// the text centred, scaled by `scale` about the box's centre.
class OutputIndicatorPainter
{
public:
    static void paint(QPainter& painter, const OutputIndicator& indicator, QPointF centre, double scale = 1);
};

} // namespace halix::ui
