#include "components/dialplan/TileSpriteCache.h"

#include <QPaintDevice>

#include <cmath>

namespace halix::ui {

namespace {

// Sub-pixel phases are kept in 1/256 px steps, the antialiasing rasteriser's own precision.
constexpr int kPhaseSteps = 256;

// Splits a device coordinate into a whole pixel and a phase in 1/256 px steps.
std::pair<int, int> split(double v)
{
    const double steps = std::round(v * kPhaseSteps);
    const double whole = std::floor(steps / kPhaseSteps);
    return {int(whole), int(steps - whole * kPhaseSteps)};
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
    const auto [px, phaseX] = split(at.x());
    const auto [py, phaseY] = split(at.y());
    const double scale = device.m11();
    const double ratio = painter.device()->devicePixelRatioF();
    if (scale != m_scale || ratio != m_ratio) {
        // Pictures of another zoom are not needed again soon.
        m_images.clear();
        m_scale = scale;
        m_ratio = ratio;
    }
    // Off the pixel grid the picture is drawn at the same sub-pixel phase as in place.
    QByteArray phasedKey = key;
    if (phaseX != 0 || phaseY != 0) {
        const qint16 phase[] = {qint16(phaseX), qint16(phaseY)};
        phasedKey.append('@').append(reinterpret_cast<const char*>(phase), sizeof phase);
    }
    const QImage* image = m_images.object(phasedKey);
    if (!image) {
        const QPointF shift(double(phaseX) / kPhaseSteps, double(phaseY) / kPhaseSteps);
        const int w = int(std::ceil(size.width() * scale + shift.x() - 1e-6));
        const int h = int(std::ceil(size.height() * scale + shift.y() - 1e-6));
        auto* made = new QImage(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
        made->setDevicePixelRatio(ratio);
        made->fill(Qt::transparent);
        {
            QPainter p(made);
            p.translate(shift / ratio);
            p.scale(scale / ratio, scale / ratio);
            paint(p);
        }
        image = made;
        if (!m_images.insert(phasedKey, made, made->sizeInBytes()))
            return false; // too big to keep: `made` is already deleted
    }
    painter.save();
    // What is left after the reset (the widget's offset in its window, the pixel ratio) still
    // applies to the image: place it through its inverse at the whole device pixel.
    painter.resetTransform();
    painter.drawImage(painter.deviceTransform().inverted().map(QPointF(px, py)), *image);
    painter.restore();
    return true;
}

} // namespace halix::ui
