#include "components/dialplan/GridLinePainter.h"

#include "constants/DialplanEditorTheme.h"

#include <cmath>

namespace halix::ui {

int GridLinePainter::paint(QPainter& painter, QSizeF area, QRectF exposed)
{
    const double dx = area.width() / kColumns;
    const double dy = area.height() / kRows;
    const double half = kDot / 2;
    const int j0 = std::max(0, int(std::floor((exposed.left() - half) / dx)));
    const int j1 = std::min(kColumns, int(std::ceil((exposed.right() + half) / dx)));
    const int i0 = std::max(0, int(std::floor((exposed.top() - half) / dy)));
    const int i1 = std::min(kRows, int(std::ceil((exposed.bottom() + half) / dy)));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * 0.1);
    painter.setPen(QPen(QColor::fromRgba(kDialplanGridDotColor), 1));
    painter.setBrush(QColor::fromRgba(kDialplanGridDotColor));
    int count = 0;
    for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) {
            const QRectF dot(dx * j - half, dy * i - half, kDot, kDot);
            if (!dot.intersects(exposed))
                continue;
            painter.drawRoundedRect(dot, kDot, kDot);
            ++count;
        }
    }
    painter.restore();
    return count;
}

} // namespace halix::ui
