/*
 * Paints one input slot and turns a left click on its tile into tapped(). The slot is fixed at
 * construction: whether it holds a module decides the cursor, the connector bar, the tile's colour
 * and icon, and whether clicks count. Painting and hit testing share tileBox(), so the clickable
 * area follows the drawn one.
 */
#include "components/dialplan/ModuleInputView.h"

#include "components/IconPainter.h"
#include "constants/DialplanEditorTheme.h"
#include "models/dialplan/DialplanModule.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace halix::ui {

ModuleInputView::ModuleInputView(ModuleInput input, QWidget* parent) : QWidget(parent), m_input(std::move(input))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The parameter has been moved from by now, so only m_input may be read here.
    setFixedHeight(int(m_input.height));
    if (m_input.module)
        setCursor(Qt::PointingHandCursor);
}

QSize ModuleInputView::sizeHint() const
{
    return QSize(67, int(m_input.height));
}

QRectF ModuleInputView::tileBox() const
{
    // Stacked on the bottom centre: the box of the slot's height, the tile box at its top.
    const double top = height() - m_input.height;
    return QRectF(width() / 2.0 - 33.5, top, 67, 64);
}

void ModuleInputView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor canvas = QColor::fromRgba(kColorCanvas);
    const QRectF box = tileBox();
    if (m_input.module) {
        const double barHeight = 0.8 * m_input.height;
        // The bar is drawn first, so the tile covers its upper part and only the rest shows below.
        p.fillRect(QRectF(width() / 2.0 - 8.75 / 2, height() - barHeight, 8.75, barHeight), canvas);
    }
    QPainterPath outer;
    outer.addRoundedRect(box, 10, 10);
    p.fillPath(outer, canvas);
    const QRgb background = m_input.module ? m_input.module->color() : kDialplanAddTileColor;
    const SVGIcon icon = m_input.module ? m_input.module->icon() : SVGIcon::add;
    // The 64-wide tile inside the 67-wide box leaves a canvas-coloured edge of 1.5 at each side.
    const QRectF tile(box.center().x() - 32, box.top(), 64, 64);
    QPainterPath inner;
    inner.addRoundedRect(tile, 10, 10);
    p.fillPath(inner, QColor::fromRgba(background));
    p.drawPixmap(QPointF(tile.center().x() - 20, tile.center().y() - 20),
                 iconPixmap(icon, canvas, QSize(40, 40), devicePixelRatioF()));
}

void ModuleInputView::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position is checked.
    if (m_input.module && event->button() == Qt::LeftButton && tileBox().contains(event->position()))
        Q_EMIT tapped(m_input.module);
}

} // namespace halix::ui
