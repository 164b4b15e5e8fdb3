#pragma once

class QRegion;
class QWidget;

namespace halix::ui {

// An overlay standing over its siblings that draws, and takes the pointer, on part of its
// rectangle only: its mask follows what it shows, and where it stops showing, the widgets below
// are drawn again.
class OverlayMask
{
public:
    // Masks `overlay` to `shown` (its own coordinates; no mask when `shown` is empty or the whole
    // rectangle) and repaints the siblings below where it no longer draws.
    static void apply(QWidget& overlay, const QRegion& shown);
    // Repaints the siblings below `overlay` in `region` (its own coordinates).
    static void exposeBelow(QWidget& overlay, const QRegion& region);
};

} // namespace halix::ui
