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

    // How dots are copied under a plain scale: a whole row of dots, prepared once per zoom and
    // horizontal offset, per grid row (the default); or one dot at a time. Both give the same
    // pixels; under a rotation or shear the dots are drawn as shapes either way.
    enum class Copy { Rows, EachDot };

    // Returns the number of dots drawn.
    static int paint(QPainter& painter, QSizeF area, QRectF exposed, Copy copy = Copy::Rows);
};

} // namespace halix::ui
