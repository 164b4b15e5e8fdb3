/*
 * Renders SVG icons in a single colour and keeps the drawings in one shared cache, which tinted
 * icons and icon labels both use.
 */
#include "components/IconPainter.h"

#include <QCache>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace halix::ui {

QString iconPath(const Icon& icon)
{
    return iconResourcePath(icon);
}

QPixmap iconPixmap(const Icon& icon, const QColor& color, QSize size, qreal dpr)
{
    static QCache<QString, QPixmap> cache(400);
    // The pixel ratio is part of the key because a 16 x 16 icon has 16 pixels a side at ratio 1
    // and 32 at ratio 2.
    const QString key = QStringLiteral("%1|%2|%3x%4|%5")
                            .arg(int(icon))
                            .arg(color.rgba(), 8, 16)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dpr);
    if (const QPixmap* hit = cache.object(key))
        return *hit;

    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(iconPath(icon));
    // An icon that cannot be loaded leaves a transparent pixmap of the requested size, which is
    // cached like the others.
    if (renderer.isValid()) {
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        // The fill replaces the colours of the drawing but keeps its alpha, so the edges stay
        // smooth.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), color);
    }
    // The cache owns this copy and may delete it to make room, so callers get a value and not a
    // pointer.
    cache.insert(key, new QPixmap(pixmap));
    return pixmap;
}

QIcon tintedIcon(const Icon& icon, const QColor& color, QSize size)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    return QIcon(iconPixmap(icon, color, size, dpr));
}

IconLabel::IconLabel(const Icon& icon, const QColor& color, QSize size, QWidget* parent) : QLabel(parent), m_size(size)
{
    setFixedSize(size);
    setIcon(icon, color);
}

void IconLabel::setIcon(const Icon& icon, const QColor& color)
{
    m_icon = icon;
    setPixmap(iconPixmap(icon, color, m_size, devicePixelRatioF()));
}

} // namespace halix::ui
