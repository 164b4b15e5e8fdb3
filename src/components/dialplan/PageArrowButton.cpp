/*
 * Draws a left or right arrow from a single set of points and, when made transparent, paints
 * nothing and takes no clicks while keeping its place in the layout.
 */
#include "components/dialplan/PageArrowButton.h"

#include "constants/DialplanEditorTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace halix::ui {

PageArrowButton::PageArrowButton(Direction direction, QWidget* parent) : QAbstractButton(parent), m_direction(direction)
{
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    setObjectName(direction == Direction::Left ? QStringLiteral("previousPage") : QStringLiteral("nextPage"));
}

void PageArrowButton::setTransparent(bool transparent)
{
    m_transparent = transparent;
    // Skipping the painting would not stop clicks; disabling the button does.
    setEnabled(!transparent);
    update();
}

void PageArrowButton::paintEvent(QPaintEvent*)
{
    if (m_transparent)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(kColorCanvas), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The sign mirrors the x offsets. Around the centre (16, 16) the tip lies at x = 25 for Right
    // and at x = 7 for Left.
    const double s = m_direction == Direction::Left ? -1 : 1;
    const QPointF c(width() / 2.0, height() / 2.0);
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-9 * s, 0));
    arrow.lineTo(c + QPointF(9 * s, 0));
    arrow.moveTo(c + QPointF(2 * s, -7));
    arrow.lineTo(c + QPointF(9 * s, 0));
    arrow.lineTo(c + QPointF(2 * s, 7));
    p.drawPath(arrow);
}

} // namespace halix::ui
