#include "components/music/WavePainter.h"

#include "constants/Theme.h"

namespace halix::ui {

QRectF WavePainter::bar(QSizeF size, int index, qreal sample)
{
    const qreal w = size.width() / kSamples;
    const qreal h = 3 * size.height() * sample;
    return QRectF(index * w, (size.height() - h) / 2, w, h);
}

void WavePainter::paint(QPainter& painter, QSizeF size, const QList<qreal>& samples)
{
    const QColor color = QColor::fromRgba(kColorPrimary);
    for (int i = 0; i < kSamples && i < samples.size(); ++i) {
        const QRectF r = bar(size, i, samples[i]);
        if (r.height() > 0)
            painter.fillRect(r, color);
    }
}

} // namespace halix::ui
