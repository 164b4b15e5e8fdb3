/*
 * Paints a fixed-size square with rounded corners and an icon at its centre, from the colours and
 * icon height stored at construction.
 */
#include "components/dialplan/SvgIconTile.h"

#include "components/IconPainter.h"
#include "constants/Theme.h"

#include <QPainter>

namespace halix::ui {

SvgIconTile::SvgIconTile(const Icon& icon, QRgb iconColor, QRgb background, int iconHeight, int tileSize,
                         QWidget* parent)
    : QWidget(parent), m_icon(icon), m_iconColor(iconColor), m_background(background), m_iconHeight(iconHeight)
{
    setFixedSize(tileSize, tileSize);
}

void SvgIconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(m_background));
    painter.drawRoundedRect(rect(), kRadius, kRadius);
    const QSize size(m_iconHeight, m_iconHeight);
    const QPixmap pixmap = iconPixmap(m_icon, QColor::fromRgba(m_iconColor), size, devicePixelRatioF());
    // Half of the free space goes on either side: a 64 pixel tile with a 40 pixel icon places it
    // at (12, 12).
    painter.drawPixmap(QPointF((width() - m_iconHeight) / 2.0, (height() - m_iconHeight) / 2.0), pixmap);
}

} // namespace halix::ui
