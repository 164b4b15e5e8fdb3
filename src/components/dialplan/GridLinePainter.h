#pragma once

#include <QPainter>

namespace halix::ui {

// The dots of the editor grid: one 10 px rounded square at every cell corner of a
// `columns` by `rows` grid spread over `area`; only the dots that meet `exposed` are drawn.
class GridLinePainter
{
public:
    static constexpr int kRows = 100;
    static constexpr int kColumns = 120;
    static constexpr double kDot = 10;

    // Returns the number of dots drawn.
    static int paint(QPainter& painter, QSizeF area, QRectF exposed);
};

} // namespace halix::ui
