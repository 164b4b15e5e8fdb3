#include "components/OverlayMask.h"

#include <QRegion>
#include <QWidget>

namespace halix::ui {

void OverlayMask::apply(QWidget& overlay, const QRegion& shown)
{
    const QRegion whole(overlay.rect());
    const QRegion before = overlay.mask().isEmpty() ? whole : overlay.mask();
    if (shown.isEmpty() || shown == whole)
        overlay.clearMask();
    else if (overlay.mask() != shown)
        overlay.setMask(shown);
    exposeBelow(overlay, shown.isEmpty() ? before : before - shown);
}

void OverlayMask::exposeBelow(QWidget& overlay, const QRegion& region)
{
    // Qt hands the area that left the mask to the parent alone, and the parent's repaint skips
    // what its opaque children cover: the widgets below would keep the overlay's old pixels.
    QWidget* parent = overlay.parentWidget();
    if (region.isEmpty() || !parent || !overlay.isVisible())
        return;
    const QRegion inParent = region.translated(overlay.pos());
    for (QObject* child : parent->children()) {
        if (child == &overlay)
            break;
        auto* below = qobject_cast<QWidget*>(child);
        if (below && below->isVisible() && !below->isWindow())
            below->update(inParent.translated(-below->pos()));
    }
}

} // namespace halix::ui
