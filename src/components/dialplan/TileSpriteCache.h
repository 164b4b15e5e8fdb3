#pragma once

// Pictures drawn the same way many times per frame (path cells, tiles), drawn once per device
// scale into an image and then copied. Under a plain scale the picture is drawn at the sub-pixel
// phase of its top-left (in 1/256 px steps) and copied to whole pixels, so the copy matches drawing
// it in place.

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QPainter>

#include <functional>

namespace halix::ui {

class TileSpriteCache
{
public:
    explicit TileSpriteCache(qsizetype maxBytes = 32 * 1024 * 1024);

    // Copies the picture under `key` (drawn by `paint` at (0, 0) when missing) to `origin`, or
    // returns false (nothing drawn) when it cannot be copied exactly (a rotation or shear, or a
    // picture too big to keep): the caller draws it in place.
    bool draw(QPainter& painter, QPointF origin, QSizeF size, const QByteArray& key,
              const std::function<void(QPainter&)>& paint);

    int size() const { return int(m_images.count()); }

private:
    QCache<QByteArray, QImage> m_images;
    double m_scale = 0;
    double m_ratio = 0;
};

} // namespace halix::ui
