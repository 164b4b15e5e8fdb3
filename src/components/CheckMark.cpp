/*
 * Draws a check mark either as a widget of its own or, through the static paint(), on a painter
 * that a caller supplies. The widget holds just the ticked flag, and its paint event passes that
 * on to paint(), so both uses look the same.
 */
#include "components/CheckMark.h"

#include "components/Kit.h"

#include <QPainter>

namespace halix::ui {

CheckMark::CheckMark(bool ticked, QWidget* parent) : QWidget(parent), m_ticked(ticked)
{
    setObjectName(QStringLiteral("checkMark"));
    setFixedSize(kSize, kSize);
}

void CheckMark::setTicked(bool ticked)
{
    m_ticked = ticked;
    update();
}

void CheckMark::paint(QPainter& painter, const QRectF& rect, bool ticked)
{
    // The painter may be the caller's, so its pen, brush and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The border's middle line, so that its outer edge meets the rectangle's.
    const qreal half = kCheckboxBorder / 2.0;
    const QRectF box = rect.adjusted(half, half, -half, -half);
    if (ticked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(colors::primary));
        painter.drawRoundedRect(box, kCheckboxRadius, kCheckboxRadius);
        painter.setPen(QPen(color(colors::canvas), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Offsets suit the 18-pixel mark: with a border of 2 the box runs from 1 to 17, and the
        // tick goes (4.5, 9), (8, 13), (14, 5).
        const QPolygonF tick{QPointF(box.left() + 3.5, box.center().y()), QPointF(box.left() + 7, box.bottom() - 4),
                             QPointF(box.right() - 3, box.top() + 4)};
        painter.drawPolyline(tick);
    } else {
        painter.setPen(QPen(color(colors::midGrey), kCheckboxBorder));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, kCheckboxRadius, kCheckboxRadius);
    }
    painter.restore();
}

void CheckMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_ticked);
}

} // namespace halix::ui
