#include "components/dialplan/GridLinePainter.h"

#include "constants/DialplanEditorTheme.h"

#include <QImage>

#include <array>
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

// Whether the open intervals (a0, a1) and (b0, b1) overlap, as QRectF::intersects tests each axis.
bool overlaps(double a0, double a1, double b0, double b1)
{
    return a0 < a1 && b0 < b1 && a0 < b1 && b0 < a1;
}

// The device pixel where the sprite of the dot centred on `centre` (canvas px, one axis) starts.
int spriteStart(double scale, double offset, double centre, double spriteHalf)
{
    // Rounded half up, so that moving the offset by whole pixels moves every start by as much.
    return int(std::floor(scale * centre + offset - spriteHalf + 0.5));
}

// A whole grid row of dot sprites, each where the dots drawn one by one put it, for a device
// scale and the fraction of a pixel of the horizontal offset (a pan by whole pixels reuses it);
// `starts` holds each column's sprite start in device pixels for that fraction.
struct DotRow
{
    QImage image;
    std::array<int, GridLinePainter::kColumns + 1> starts{};
    double scale = 0;
    double offset = 0;
    double spacing = 0;
    bool usable = false; // false when neighbouring sprites would overlap
};

const DotRow& dotRow(const QImage& sprite, double scale, double offset, double spacing)
{
    static DotRow row;
    if (!row.image.isNull() && row.scale == scale && row.offset == offset && row.spacing == spacing)
        return row;
    row.scale = scale;
    row.offset = offset;
    row.spacing = spacing;
    const double spriteHalf = sprite.width() / 2.0;
    for (int j = 0; j <= GridLinePainter::kColumns; ++j)
        row.starts[j] = spriteStart(scale, offset, spacing * j, spriteHalf);
    row.usable = true;
    for (int j = 0; j < GridLinePainter::kColumns; ++j)
        row.usable = row.usable && row.starts[j + 1] - row.starts[j] >= sprite.width();
    if (!row.usable) {
        row.image = QImage();
        return row;
    }
    const int base = row.starts[0];
    row.image = QImage(row.starts[GridLinePainter::kColumns] - base + sprite.width(), sprite.height(),
                       QImage::Format_ARGB32_Premultiplied);
    row.image.fill(Qt::transparent);
    QPainter p(&row.image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int j = 0; j <= GridLinePainter::kColumns; ++j)
        p.drawImage(QPoint(row.starts[j] - base, 0), sprite);
    return row;
}

} // namespace

int GridLinePainter::paint(QPainter& painter, QSizeF area, QRectF exposed, Copy copy)
{
    const double dx = area.width() / kColumns;
    const double dy = area.height() / kRows;
    const double half = kDot / 2;
    const int j0 = std::max(0, int(std::floor((exposed.left() - half) / dx)));
    const int j1 = std::min(kColumns, int(std::ceil((exposed.right() + half) / dx)));
    const int i0 = std::max(0, int(std::floor((exposed.top() - half) / dy)));
    const int i1 = std::min(kRows, int(std::ceil((exposed.bottom() + half) / dy)));
    // The dots meeting `exposed`: a run of columns times a run of rows.
    int ja = j1 + 1, jb = j0 - 1, ia = i1 + 1, ib = i0 - 1;
    for (int j = j0; j <= j1; ++j)
        if (overlaps(dx * j - half, dx * j - half + kDot, exposed.left(), exposed.right())) {
            ja = std::min(ja, j);
            jb = j;
        }
    for (int i = i0; i <= i1; ++i)
        if (overlaps(dy * i - half, dy * i - half + kDot, exposed.top(), exposed.bottom())) {
            ia = std::min(ia, i);
            ib = i;
        }
    if (ja > jb || ia > ib)
        return 0;
    const int count = (jb - ja + 1) * (ib - ia + 1);

    const QTransform world = painter.worldTransform();
    const double scale = world.m11();
    // Scaled and translated only (the editor's views): blit the sprite at each dot's device centre.
    const bool blit = world.type() <= QTransform::TxScale && scale == world.m22() && scale > 0;
    painter.save();
    if (!blit) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(painter.opacity() * 0.1);
        painter.setPen(QPen(QColor::fromRgba(kDialplanGridDotColor), 1));
        painter.setBrush(QColor::fromRgba(kDialplanGridDotColor));
        for (int i = ia; i <= ib; ++i)
            for (int j = ja; j <= jb; ++j)
                painter.drawRoundedRect(QRectF(dx * j - half, dy * i - half, kDot, kDot), kDot, kDot);
        painter.restore();
        return count;
    }
    painter.resetTransform();
    const QImage& sprite = dotSprite(scale);
    const double spriteHalf = sprite.width() / 2.0;
    const double wholePixels = std::floor(world.dx());
    const int shift = int(wholePixels);
    const DotRow* row = copy == Copy::Rows ? &dotRow(sprite, scale, world.dx() - wholePixels, dx) : nullptr;
    for (int i = ia; i <= ib; ++i) {
        const int top = spriteStart(scale, world.dy(), dy * i, spriteHalf);
        if (row && row->usable) {
            const int base = row->starts[0];
            const int left = row->starts[ja];
            const QRect source(left - base, 0, row->starts[jb] - left + sprite.width(), sprite.height());
            painter.drawImage(QPoint(left + shift, top), row->image, source);
            continue;
        }
        for (int j = ja; j <= jb; ++j)
            painter.drawImage(QPoint(spriteStart(scale, world.dx(), dx * j, spriteHalf), top), sprite);
    }
    painter.restore();
    return count;
}

} // namespace halix::ui
