/*
 * Paints an icon as a gradient cut to the icon's shape. The gradient fills an off-screen image
 * with the pixel size of the icon's mask, the mask then trims it, and the result is drawn on the
 * widget.
 */
#include "components/GradientIcon.h"

#include "components/IconPainter.h"
#include "components/Kit.h"

#include <QLinearGradient>
#include <QPainter>

namespace halix::ui {

GradientIcon::GradientIcon(SVGIcon icon, int size, QWidget* parent) : QWidget(parent), m_icon(icon), m_size(size)
{
    setFixedSize(size, size);
}

void GradientIcon::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // Only the alpha of the mask is used below, so its black colour never shows.
    const QImage mask = iconPixmap(m_icon, Qt::black, QSize(m_size, m_size), ratio).toImage();
    QImage painted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    painted.setDevicePixelRatio(ratio);
    painted.fill(Qt::transparent);
    {
        QPainter p(&painted);
        QLinearGradient gradient(QPointF(0, m_size), QPointF(m_size, 0));
        gradient.setColorAt(0, color(colors::darkSlate));
        gradient.setColorAt(1.0 / 3.0, color(colors::primary));
        gradient.setColorAt(1, color(colors::primary));
        p.fillRect(QRectF(0, 0, m_size, m_size), gradient);
        // This mode keeps the gradient where the mask is opaque. Applied directly to the widget,
        // it would also erase the background around the icon.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(QRectF(0, 0, m_size, m_size), mask);
    }
    QPainter painter(this);
    painter.drawImage(QRectF(0, 0, m_size, m_size), painted);
}

} // namespace halix::ui
