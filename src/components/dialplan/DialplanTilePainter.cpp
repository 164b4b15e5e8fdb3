/*
 * Paints the pieces of the dialplan canvas: module tiles, link tiles, badges, hover frames, output
 * bars and label plates. Tiles are laid out in a square of 64 units multiplied by m, so one set of
 * proportions serves the normal and the enlarged view. Link pieces take their place from
 * linkRect(), which hit testing uses as well, and are stacked by stackOrder(). Label measuring and
 * label painting both go through labelPlate(), so the sizes reported match what is drawn.
 */
#include "components/dialplan/DialplanTilePainter.h"

#include "components/ElidedLabel.h"
#include "components/IconPainter.h"
#include "components/dialplan/OutputIndicatorPainter.h"
#include "constants/DialplanEditorTheme.h"
#include "constants/Theme.h"
#include "utils/dialplan/editor/DialplanEditorLayout.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace halix::ui {

namespace {

constexpr double kSize = 64;
constexpr double kRadius = 10;

// Centres a square pixmap in the box; the box's own size does not scale the icon. A height of 40
// in a 64-unit box at the origin starts at (12, 12). The side is rounded and kept to at least 1,
// so a tiny scale does not ask for an empty pixmap.
void drawIcon(QPainter& painter, SVGIcon icon, QRgb color, QRectF box, double height)
{
    const int side = std::max(1, int(std::lround(height)));
    const QPixmap pixmap =
        iconPixmap(icon, QColor::fromRgba(color), QSize(side, side), painter.device()->devicePixelRatioF());
    painter.drawPixmap(QPointF(box.center().x() - side / 2.0, box.center().y() - side / 2.0), pixmap);
}

bool isCorner(DialplanPathDirection d)
{
    return d != DialplanPathDirection::vertical && d != DialplanPathDirection::horizontal;
}

// Corner links, then vertical links, then horizontal links, each group in list order.
QList<const DialplanLink*> stackOrder(const QList<DialplanLink>& links)
{
    // The pointers refer to the caller's list, which must stay alive and unchanged while they are
    // in use.
    QList<const DialplanLink*> ordered;
    ordered.reserve(links.size());
    for (const auto& l : links)
        if (isCorner(l.direction))
            ordered.append(&l);
    for (const auto& l : links)
        if (l.direction == DialplanPathDirection::vertical)
            ordered.append(&l);
    for (const auto& l : links)
        if (l.direction == DialplanPathDirection::horizontal)
            ordered.append(&l);
    return ordered;
}

bool sameRoute(const DialplanLink& a, const DialplanLink& b)
{
    // Compares the two ends of the link and not its position, so the pieces of one route are
    // picked together wherever they lie.
    return a.moduleName == b.moduleName && a.nextModuleName == b.nextModuleName;
}

} // namespace

void DialplanTilePainter::paintModuleTile(QPainter& painter, QPointF origin, const DialplanModule& module, double m)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(origin, QSizeF(kSize * m, kSize * m));
    painter.setPen(QPen(QColor::fromRgba(kDialplanTileBorder), m));
    painter.setBrush(QColor::fromRgba(module.color()));
    // A stroke is centred on its outline; moving it in by half its width keeps the border of width
    // m inside the tile.
    painter.drawRoundedRect(box.adjusted(m / 2, m / 2, -m / 2, -m / 2), kRadius * m, kRadius * m);
    drawIcon(painter, module.icon(), kColorCanvas, box, 40 * m);
    painter.restore();
}

void DialplanTilePainter::paintUnavailableTile(QPainter& painter, QPointF origin, double m)
{
    // Thousands of these are drawn while dragging: drawn once per size, then copied.
    static QCache<std::pair<double, double>, QPixmap> cache(8);
    // Counts the painter's zoom as well as the screen's ratio, so the copy stays sharp when
    // enlarged. A ratio of 2 at a zoom of 1.5 gives 3 and, for m = 1, a pixmap of 192 pixels a
    // side; zooming out does not go below the screen's own ratio.
    const qreal dpr = painter.device()->devicePixelRatioF() * std::max(1.0, painter.transform().m11());
    const std::pair<double, double> key(m, dpr);
    QPixmap* pixmap = cache.object(key);
    if (!pixmap) {
        const int side = int(std::ceil(kSize * m * dpr));
        pixmap = new QPixmap(side, side);
        pixmap->setDevicePixelRatio(dpr);
        pixmap->fill(Qt::transparent);
        QPainter p(pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Set on the painter, so the border and the icon fade alike.
        p.setOpacity(0.2);
        const QRectF box(0, 0, kSize * m, kSize * m);
        p.setPen(QPen(QColor::fromRgba(kDialplanUnavailableColor), 2 * m));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(m, m, -m, -m), kRadius * m, kRadius * m);
        drawIcon(p, SVGIcon::minus_circle, kDialplanUnavailableColor, box, 40 * m);
        // Painting has to end before the cache takes ownership of the pixmap. Entries cost 1
        // against a limit of 8, so the new one fits, and the pointer can still be drawn below.
        p.end();
        cache.insert(key, pixmap);
    }
    painter.drawPixmap(origin, *pixmap);
}

void DialplanTilePainter::paintAddModuleTile(QPainter& painter, QPointF origin, double m)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(origin, QSizeF(kSize * m, kSize * m));
    painter.setPen(QPen(QColor::fromRgba(kDialplanTileBorder), m));
    painter.setBrush(QColor::fromRgba(kDialplanAddTileColor));
    painter.drawRoundedRect(box.adjusted(m / 2, m / 2, -m / 2, -m / 2), kRadius * m, kRadius * m);
    drawIcon(painter, SVGIcon::add, kIconColor, box, 40 * m);
    painter.restore();
}

// Gives a link piece's area relative to its tile. A horizontal piece includes a 2-unit band above
// and below its bar: with y = 28 it spans 26 to 38 and the bar itself 28 to 36. A corner takes a
// square as large as a whole tile, shifted by the link's position. DialplanEnlargedCell::linkAt()
// tests against these same areas, so a change here moves the hit zones too.
QRectF DialplanTilePainter::linkRect(const DialplanLink& link, double m)
{
    switch (link.direction) {
    case DialplanPathDirection::vertical:
        return QRectF(link.x * m, link.y * m, 8 * m, kSize * m);
    case DialplanPathDirection::horizontal:
        return QRectF(link.x * m, (link.y - 2) * m, kSize * m, 12 * m);
    default:
        return QRectF(link.x * m, link.y * m, kSize * m, kSize * m);
    }
}

void DialplanTilePainter::paintPathsTile(QPainter& painter, QPointF origin, const QList<DialplanLink>& links, double m,
                                         bool interactive, const std::optional<DialplanLink>& picked,
                                         bool withStartBadges)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pieces never reach the tile's rounded corners: a rectangular clip is enough.
    painter.setClipRect(QRectF(origin, QSizeF(kSize * m, kSize * m)), Qt::IntersectClip);
    painter.translate(origin);

    // Corners come first and horizontal pieces last; linkAt() searches the other way round, so a
    // click takes the piece seen on top.
    const QList<const DialplanLink*> ordered = stackOrder(links);

    // The band under a horizontal bar parts it from a vertical link it crosses, which leaves a
    // small gap on both sides of the bar.
    const QColor band = interactive ? QColor::fromRgba(kColorCanvas) : QColor::fromRgba(kDialplanTileBorder);
    const auto isPicked = [&](const DialplanLink& l) { return picked && sameRoute(l, *picked); };

    for (const DialplanLink* l : ordered) {
        const QColor color = QColor::fromRgba(l->color);
        const QRectF r = linkRect(*l, m);
        // The shadow is limited to the interactive view, whereas the glow further down also
        // appears on a plain tile with a picked link.
        const bool shadow = interactive && isPicked(*l);
        if (l->direction == DialplanPathDirection::vertical) {
            if (shadow)
                painter.fillRect(r.adjusted(-m, -m, m, m), QColor::fromRgba(kDialplanLinkShadow));
            painter.fillRect(r, color);
        } else if (l->direction == DialplanPathDirection::horizontal) {
            painter.fillRect(r, band);
            const QRectF bar(r.left(), r.top() + 2 * m, kSize * m, 8 * m);
            if (shadow)
                painter.fillRect(bar.adjusted(-m, -m, m, m), QColor::fromRgba(kDialplanLinkShadow));
            painter.fillRect(bar, color);
        } else {
            if (shadow) {
                painter.setPen(QPen(QColor::fromRgba(kDialplanLinkShadow), 10 * m));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(r.adjusted(4 * m, 4 * m, -4 * m, -4 * m), kRadius * m, kRadius * m);
            }
            // Draws a whole rounded square and lets the clip keep the part inside the tile. With
            // the link at (28, 28) the square runs from 28 to 92, and the clip at 64 leaves its
            // top left corner: a turn whose arms are 8 wide, from 28 to 36, in line with straight
            // pieces at 28.
            painter.setPen(QPen(color, 8 * m));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(r.adjusted(4 * m, 4 * m, -4 * m, -4 * m), kRadius * m, kRadius * m);
        }
    }

    // Badges come after the links, so that no piece covers them. The painter is already moved to
    // the tile, hence the origin of zero.
    if (withStartBadges)
        paintStartBadges(painter, QPointF(0, 0), links, m, interactive);

    // Inner glow in the first picked link's colour.
    for (const DialplanLink* l : ordered) {
        if (!isPicked(*l))
            continue;
        QColor glow = QColor::fromRgba(l->color);
        glow.setAlphaF(0.1);
        painter.setPen(QPen(glow, 4 * m));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(0, 0, kSize * m, kSize * m).adjusted(2 * m, 2 * m, -2 * m, -2 * m), kRadius * m,
                                kRadius * m);
        break;
    }
    painter.restore();
}

bool DialplanTilePainter::hasStartBadge(const QList<DialplanLink>& links)
{
    return std::any_of(links.begin(), links.end(), [](const DialplanLink& l) { return l.startOutputIndicator; });
}

// Takes an origin and saves the painter's state itself, so a caller that turned withStartBadges
// off can paint the badges in a separate pass.
void DialplanTilePainter::paintStartBadges(QPainter& painter, QPointF origin, const QList<DialplanLink>& links,
                                           double m, bool interactive)
{
    if (!hasStartBadge(links))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(origin, QSizeF(kSize * m, kSize * m)), Qt::IntersectClip);
    painter.translate(origin);
    // The enlarged view grows its badges less than its links: at m = 3 they are drawn at scale 2.
    // Their centres still follow m, so they stay on their links.
    const double scale = interactive ? m / 1.5 : m;
    for (const DialplanLink* link : stackOrder(links)) {
        const DialplanLink& l = *link;
        if (!l.startOutputIndicator)
            continue;
        const QPointF centre = DialplanEditorLayout::startBadgeBox(QPointF(0, 0), l, m).center();
        OutputIndicatorPainter::paint(painter, *l.startOutputIndicator, centre, scale);
    }
    painter.restore();
}

void DialplanTilePainter::paintHoveredModuleFrame(QPainter& painter, QPointF origin, QRgb moduleColor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor c = QColor::fromRgba(moduleColor);
    c.setAlpha(200);
    const QRectF box(origin, QSizeF(kSize, kSize));
    // Inner shadow: spread 5, blur 5, drawn as fading inner rings.
    for (int i = 0; i < 5; ++i) {
        QColor ring = c;
        ring.setAlphaF(c.alphaF() * (1.0 - i / 5.0));
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1 + 2 * i, 1 + 2 * i, -1 - 2 * i, -1 - 2 * i), kRadius, kRadius);
    }
    painter.restore();
}

void DialplanTilePainter::paintHoveredPathFrame(QPainter& painter, QPointF origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor c = QColor::fromRgba(kDialplanPathFrameColor);
    c.setAlpha(200);
    const QRectF box(origin, QSizeF(kSize, kSize));
    // Outer shadow, blur 5.
    for (int i = 0; i < 5; ++i) {
        QColor ring = c;
        ring.setAlphaF(c.alphaF() * (1.0 - i / 5.0));
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
    }
    painter.restore();
}

void DialplanTilePainter::paintOutputBar(QPainter& painter, QRectF strip, QRgb color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole strip is filled first, so the background shows around the bar's rounded ends.
    painter.fillRect(strip, QColor::fromRgba(kDialplanTileBorder));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color));
    // The bar keeps its height of 13 whatever the strip's height: in a strip from 0 to 20 it runs
    // from 3.5 to 16.5.
    const QRectF bar(strip.left(), strip.center().y() - 6.5, strip.width(), 13);
    painter.drawRoundedRect(bar, kRadius, kRadius);
    painter.restore();
}

QFont DialplanTilePainter::labelFont()
{
    QFont font(kFontFamily);
    // Integer arithmetic: 14 * 4 / 3 gives 18.
    font.setPixelSize(14 * 4 / 3);
    font.setBold(true);
    return font;
}

namespace {

// A label plate's parts: the plate's outer box, the text as shown and the box it is drawn in.
struct LabelPlate
{
    QRectF outer;
    QString shown;
    QRectF text;
};

constexpr double kPlateInner = 8;
constexpr double kStarRoom = 16 + 8; // the star of a shared module and its gap

// The room a plate takes beside its text: the padding, the star of a shared module, the border.
double plateMargins(bool shared)
{
    // Gives 20 for a plain module and 44 for a shared one; the 4 is the 2-unit border on both
    // sides.
    return 2 * kPlateInner + (shared ? kStarRoom : 0) + 4;
}

// Works out the plate for both measuring and painting. The text is first shortened to the room
// left by the margins, then the plate shrinks around it and is centred in the box. In a box 200
// wide, a shared module's text of 90 gives a plate of 134 from 33 to 167, with the text starting
// at 33 + 2 + 8 + 24 = 67.
LabelPlate labelPlate(QRectF box, const QString& text, bool shared)
{
    const QFont font = DialplanTilePainter::labelFont();
    const QFontMetricsF metrics(font);
    const double maxText = box.width() - plateMargins(shared);
    LabelPlate plate;
    plate.shown = shownText(text, metrics, maxText);
    // The text's room holds its last glyph whole, ink past the advance included.
    const double textWidth = laidWidth(plate.shown, font);
    // Capped at the box, as the laid width counts ink past the advance and can exceed the room
    // used for shortening.
    const double width = std::min(box.width(), textWidth + plateMargins(shared));
    plate.outer = QRectF(box.center().x() - width / 2, box.top(), width, box.height());
    const QRectF inside = plate.outer.adjusted(2, 2, -2, -2);
    const double x = inside.left() + kPlateInner + (shared ? kStarRoom : 0);
    const double room = inside.right() - kPlateInner - x;
    // When the text is wider than its room the offset turns negative, which spreads the excess
    // over both sides.
    plate.text = QRectF(x + (room - textWidth) / 2, inside.top(), textWidth, inside.height());
    return plate;
}

} // namespace

QString DialplanTilePainter::labelShownText(QRectF box, const QString& text, bool shared)
{
    return labelPlate(box, text, shared).shown;
}

double DialplanTilePainter::labelPlateWidth(const QString& text, bool shared)
{
    // The width the full text would need on one line, with no box to limit it; a box narrower than
    // this may get shortened text.
    return laidWidth(oneLineText(text), labelFont()) + plateMargins(shared);
}

QRectF DialplanTilePainter::labelTextBox(QRectF box, const QString& text, bool shared)
{
    return labelPlate(box, text, shared).text;
}

void DialplanTilePainter::paintModuleLabel(QPainter& painter, QRectF box, const QString& text, QRgb color, bool shared,
                                           bool withBorder)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const LabelPlate parts = labelPlate(box, text, shared);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kDialplanTileBorder));
    // The outer plate is laid down first in the border colour; the coloured one, 2 units further
    // in, leaves it showing as a rim.
    painter.drawRoundedRect(parts.outer, kRadius, kRadius);
    const QRectF plate = parts.outer.adjusted(2, 2, -2, -2);
    painter.setPen(withBorder ? QPen(QColor::fromRgba(kDialplanTileBorder), 1) : Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color));
    painter.drawRoundedRect(plate, kRadius, kRadius);
    // The star takes 16 units after the padding of 8, and the 8 after it complete kStarRoom;
    // changing one of these means changing the other, or the text would run into the star.
    if (shared)
        drawIcon(painter, SVGIcon::star, kDialplanTileBorder, QRectF(plate.left() + 8, plate.top(), 16, plate.height()),
                 16);
    painter.setFont(labelFont());
    painter.setPen(QColor::fromRgba(kDialplanTileBorder));
    // Draws the text as shortened, in the box measured for it, with the same font that
    // labelPlate() measured.
    painter.drawText(parts.text, Qt::AlignCenter, parts.shown);
    painter.restore();
}

} // namespace halix::ui
