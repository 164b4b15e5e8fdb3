#include "components/dialplan/TileSpriteCache.h"

#include <QPaintDevice>

#include <cmath>

namespace halix::ui {

namespace {

bool whole(double v)
{
    return std::abs(v - std::round(v)) < 1e-6;
}

} // namespace

TileSpriteCache::TileSpriteCache(qsizetype maxBytes) : m_images(maxBytes) {}

bool TileSpriteCache::draw(QPainter& painter, QPointF origin, QSizeF size, const QByteArray& key,
                           const std::function<void(QPainter&)>& paint)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0)
        return false;
    const QPointF at = device.map(origin);
    if (!whole(at.x()) || !whole(at.y()))
        return false;
    const double scale = device.m11();
    const double ratio = painter.device()->devicePixelRatioF();
    if (scale != m_scale || ratio != m_ratio) {
        // Pictures of another zoom are not needed again soon.
        m_images.clear();
        m_scale = scale;
        m_ratio = ratio;
    }
    const QImage* image = m_images.object(key);
    if (!image) {
        const int w = int(std::ceil(size.width() * scale - 1e-6));
        const int h = int(std::ceil(size.height() * scale - 1e-6));
        auto* made = new QImage(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
        made->setDevicePixelRatio(ratio);
        made->fill(Qt::transparent);
        {
            QPainter p(made);
            p.scale(scale / ratio, scale / ratio);
            paint(p);
        }
        image = made;
        if (!m_images.insert(key, made, made->sizeInBytes()))
            return false; // too big to keep: `made` is already deleted
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(std::round(at.x()) / ratio, std::round(at.y()) / ratio), *image);
    painter.restore();
    return true;
}

} // namespace halix::ui
