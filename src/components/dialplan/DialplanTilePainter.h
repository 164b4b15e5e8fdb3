#pragma once

// The square tiles of the dialplan editor, drawn at 64 x multiplier px with corners rounded
// by 10 x multiplier and clipped to that shape: module, paths of one cell, unavailable cell
// and "+" content; the highlight frames; the output bar and label plate under a module.

#include "utils/dialplan/DialplanLink.h"

#include <QPainter>

#include <optional>

namespace halix::ui {

class DialplanTilePainter
{
public:
    static void paintModuleTile(QPainter& painter, QPointF origin, const DialplanModule& module, double m = 1);
    static void paintUnavailableTile(QPainter& painter, QPointF origin, double m = 1);
    static void paintAddModuleTile(QPainter& painter, QPointF origin, double m = 1);

    // The links of one cell: corners, then vertical, then horizontal pieces, then the start
    // badges unless `withStartBadges` is false. `picked` is the link picked in the open path
    // panel, if any.
    static void paintPathsTile(QPainter& painter, QPointF origin, const QList<DialplanLink>& links, double m,
                               bool interactive, const std::optional<DialplanLink>& picked,
                               bool withStartBadges = true);
    // The start badges of one cell alone, clipped to the cell (the canvas draws them above the
    // label plates that reach into the cell).
    static void paintStartBadges(QPainter& painter, QPointF origin, const QList<DialplanLink>& links, double m,
                                 bool interactive);
    static bool hasStartBadge(const QList<DialplanLink>& links);

    // Frames around a highlighted module or path cell (drawn over the tile).
    static void paintHoveredModuleFrame(QPainter& painter, QPointF origin, QRgb moduleColor);
    static void paintHoveredPathFrame(QPainter& painter, QPointF origin);

    // The output bar: `width` cells wide, centred under the tile at `origin`.
    static void paintOutputBar(QPainter& painter, QRectF strip, QRgb color);
    // The label plate in its box.
    static void paintModuleLabel(QPainter& painter, QRectF box, const QString& text, QRgb color, bool shared,
                                 bool withBorder = true);
    // The label's text as the plate in `box` shows it (whole or ending in an ellipsis), and the
    // box that text is drawn in.
    static QString labelShownText(QRectF box, const QString& text, bool shared);
    static QRectF labelTextBox(QRectF box, const QString& text, bool shared);
    // The font of the plate's text, at scale 1.
    static QFont labelFont();
    // The width of the plate that shows the whole text.
    static double labelPlateWidth(const QString& text, bool shared);

    // The rectangle a link takes in its cell at multiplier m (offsets from the cell's corner).
    static QRectF linkRect(const DialplanLink& link, double m);
};

} // namespace halix::ui
