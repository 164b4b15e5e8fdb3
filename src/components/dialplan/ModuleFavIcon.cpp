/*
 * Draws a 32-pixel star centred in a fixed 36 x 36 button and recolours it as state changes.
 * setShared() and the enter and leave handlers only store a flag and ask for a repaint;
 * starColor() combines the two flags when painting happens.
 */
#include "components/dialplan/ModuleFavIcon.h"

#include "components/IconPainter.h"
#include "constants/DialplanEditorTheme.h"

#include <QPainter>

namespace halix::ui {

ModuleFavIcon::ModuleFavIcon(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("favouriteStar"));
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
}

void ModuleFavIcon::setShared(bool shared)
{
    // An unchanged flag returns early, so repeated calls cost no repaint.
    if (shared == m_shared)
        return;
    m_shared = shared;
    update();
}

QColor ModuleFavIcon::starColor() const
{
    return m_shared || m_hovered ? kColorPostalDark : QColor::fromRgba(kStarIdleColor);
}

void ModuleFavIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(QPointF((width() - 32) / 2.0, (height() - 32) / 2.0),
                 iconPixmap(SVGIcon::star, starColor(), QSize(32, 32), devicePixelRatioF()));
}

void ModuleFavIcon::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void ModuleFavIcon::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

} // namespace halix::ui
