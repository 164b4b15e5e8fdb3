#include "components/dialplan/GridLinePainter.h"

#include "constants/DialplanEditorTheme.h"

#include <QImage>

#include <cmath>

namespace halix::ui {

namespace {

// One dot drawn once at a device scale (fill and rim at opacity 0.1, as the grid paints them), with
// a pixel of margin; blitting it is much cheaper than rasterising a rounded square per dot.
const QImage& dotSprite(double scale)
{
    static QImage sprite;
    static double spriteScale = 0;
    if (sprite.isNull() || scale != spriteScale) {
        const double size = GridLinePainter::kDot * scale;
        const int side = int(std::ceil(size)) + 2;
        sprite = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter p(&sprite);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(0.1);
        p.setPen(QPen(QColor::fromRgba(kDialplanGridDotColor), scale));
        p.setBrush(QColor::fromRgba(kDialplanGridDotColor));
        const double inset = (side - size) / 2;
        p.drawRoundedRect(QRectF(inset, inset, size, size), size, size);
        spriteScale = scale;
    }
    return sprite;
}

} // namespace

int GridLinePainter::paint(QPainter& painter, QSizeF area, QRectF exposed)
{
    const double dx = area.width() / kColumns;
    const double dy = area.height() / kRows;
    const double half = kDot / 2;
    const int j0 = std::max(0, int(std::floor((exposed.left() - half) / dx)));
    const int j1 = std::min(kColumns, int(std::ceil((exposed.right() + half) / dx)));
    const int i0 = std::max(0, int(std::floor((exposed.top() - half) / dy)));
    const int i1 = std::min(kRows, int(std::ceil((exposed.bottom() + half) / dy)));
    const QTransform world = painter.worldTransform();
    // Scaled and translated only (the editor's views): blit the sprite at each dot's device centre.
    const bool blit = world.type() <= QTransform::TxScale && world.m11() == world.m22() && world.m11() > 0;
    painter.save();
    if (blit) {
        painter.resetTransform();
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(painter.opacity() * 0.1);
        painter.setPen(QPen(QColor::fromRgba(kDialplanGridDotColor), 1));
        painter.setBrush(QColor::fromRgba(kDialplanGridDotColor));
    }
    const QImage& sprite = blit ? dotSprite(world.m11()) : QImage();
    const double spriteHalf = sprite.width() / 2.0;
    int count = 0;
    for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) {
            const QRectF dot(dx * j - half, dy * i - half, kDot, kDot);
            if (!dot.intersects(exposed))
                continue;
            if (blit) {
                const QPointF centre = world.map(dot.center());
                painter.drawImage(QPointF(std::round(centre.x() - spriteHalf), std::round(centre.y() - spriteHalf)),
                                  sprite);
            } else {
                painter.drawRoundedRect(dot, kDot, kDot);
            }
            ++count;
        }
    }
    painter.restore();
    return count;
}

} // namespace halix::ui
