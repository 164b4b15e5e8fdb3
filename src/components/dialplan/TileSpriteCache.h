#pragma once

// Pictures drawn the same way many times per frame (path cells, tiles), drawn once per device
// scale into an image and then copied. A picture is only copied where its top-left falls on a
// whole device pixel under a plain scale, so the copy matches drawing it in place.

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
    // returns false (nothing drawn) when it cannot be copied exactly: the caller draws it in place.
    bool draw(QPainter& painter, QPointF origin, QSizeF size, const QByteArray& key,
              const std::function<void(QPainter&)>& paint);

    int size() const { return int(m_images.count()); }

private:
    QCache<QByteArray, QImage> m_images;
    double m_scale = 0;
    double m_ratio = 0;
};

} // namespace halix::ui
