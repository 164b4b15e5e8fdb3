/*
 * Paints an output badge in two layers, the bordered box and then its icon or text, with each
 * measure multiplied by the scale and the painter's state restored at the end.
 */
#include "components/dialplan/OutputIndicatorPainter.h"

#include "components/IconPainter.h"
#include "constants/DialplanEditorTheme.h"
#include "constants/Theme.h"

#include <cmath>

namespace halix::ui {

void OutputIndicatorPainter::paint(QPainter& painter, const OutputIndicator& indicator, QPointF centre, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = indicator.size * scale;
    const QRectF box(centre.x() - size / 2, centre.y() - size / 2, size, size);
    const double border = indicator.borderWidth * scale;
    // A width of 0 needs NoPen, since a QPen of width 0 still draws a hairline.
    painter.setPen(border > 0 ? QPen(QColor::fromRgba(indicator.borderColor), border) : Qt::NoPen);
    painter.setBrush(QColor::fromRgba(indicator.fillColor));
    const double radius = indicator.cornerRadius * scale;
    // The pen straddles its path, so the box is drawn in by half the border. At size 20 and border
    // 2 the path is 18 wide and the outer edge comes out at exactly 20.
    painter.drawRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
    const QColor child = QColor::fromRgba(indicator.childColor.value_or(kColorCanvas));
    const double childSize = indicator.childSize * scale;
    if (indicator.childKind == OutputIndicator::ChildKind::Icon) {
        const int side = std::max(1, int(std::lround(childSize)));
        const QPixmap pixmap =
            iconPixmap(indicator.icon, child, QSize(side, side), painter.device()->devicePixelRatioF());
        painter.drawPixmap(QPointF(centre.x() - side / 2.0, centre.y() - side / 2.0), pixmap);
    } else {
        QFont font(kFontFamily);
        // Qt rejects point sizes of 0 or less, hence the lower bound at small scales.
        font.setPointSizeF(std::max(1.0, childSize));
        font.setBold(indicator.childBold);
        painter.setFont(font);
        painter.setPen(child);
        painter.drawText(box, Qt::AlignCenter, indicator.text);
    }
    painter.restore();
}

} // namespace halix::ui
