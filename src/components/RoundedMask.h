#pragma once

#include <QPainterPath>

class QWidget;

namespace halix::ui {

// Translucent rounded windows need a compositor to blend their corners; without one the corners
// show black. There the window is cut to its shape with a mask (its edge is then not smoothed).
class RoundedMask
{
public:
    // Whether translucent windows show black where they are not painted: on an X display
    // without a compositing manager. (Other platforms blend them, or show no windows.)
    static bool needed();

    // Cuts `window` to `shape` (in its own coordinates) where a mask is needed; clears the mask
    // elsewhere. Call it whenever the window is shown or resized.
    static void apply(QWidget& window, const QPainterPath& shape);
    // The same for a rectangle with rounded corners of `radius` filling the window.
    static void apply(QWidget& window, int radius);
};

} // namespace halix::ui
