/*
 * Sizes itself once from the radius and border width, then paints from back to front: a border
 * disk, a background disk over it and the icon in the middle.
 */
#include "components/dialplan/SvgIconDisk.h"

#include "components/IconPainter.h"

#include <QPainter>

#include <cmath>

namespace halix::ui {

SvgIconDisk::SvgIconDisk(const Icon& icon, QRgb iconColor, QRgb background, double radius, int iconSize,
                         QRgb borderColor, double borderWidth, QWidget* parent)
    : QWidget(parent),
      m_icon(icon),
      m_iconColor(iconColor),
      m_background(background),
      m_radius(radius),
      m_iconSize(iconSize),
      m_borderColor(borderColor),
      m_borderWidth(borderWidth)
{
    // Rounds up so that a fractional diameter is not clipped: radius 10.25 with a border of 1
    // needs 22.5 pixels and gets 23.
    const int side = int(std::ceil(2 * (radius + borderWidth)));
    setFixedSize(side, side);
}

void SvgIconDisk::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    if (m_borderWidth > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(m_borderColor));
        // A full disk, not an outline: the background disk drawn next covers its middle and leaves
        // a ring m_borderWidth wide.
        painter.drawEllipse(centre, m_radius + m_borderWidth, m_radius + m_borderWidth);
    }
    painter.setBrush(QColor::fromRgba(m_background));
    painter.drawEllipse(centre, m_radius, m_radius);
    const QPixmap pixmap =
        iconPixmap(m_icon, QColor::fromRgba(m_iconColor), QSize(m_iconSize, m_iconSize), devicePixelRatioF());
    painter.drawPixmap(QPointF(centre.x() - m_iconSize / 2.0, centre.y() - m_iconSize / 2.0), pixmap);
}

} // namespace halix::ui
