#pragma once

#include <QList>
#include <QPainter>

namespace halix::ui {

// Draws a recording's wave: for each of the 256 samples s[i], a bar from x = i W/256 to
// (i + 1) W/256 of height 3 H s[i], centred vertically.
class WavePainter
{
public:
    static constexpr int kSamples = 256;

    static void paint(QPainter& painter, QSizeF size, const QList<qreal>& samples);
    // The bar of sample i, for tests.
    static QRectF bar(QSizeF size, int index, qreal sample);
};

} // namespace halix::ui
