/*
 * Places Qt's own tooltip beside a rectangle instead of under the pointer. An attached filter
 * catches the tooltip event of its widget, lets Qt show the tip, then moves Qt's label to the
 * computed place. The filter is a child of the widget and goes with it.
 */
#include "components/AnchoredTooltip.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace halix::ui {

AnchoredTooltip::AnchoredTooltip(TooltipSide side, int gap, QWidget* widget) : QObject(widget), m_side(side), m_gap(gap)
{}

void AnchoredTooltip::attach(QWidget* widget, TooltipSide side, int gap)
{
    widget->installEventFilter(new AnchoredTooltip(side, gap, widget));
}

bool AnchoredTooltip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || watched != parent())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->toolTip().isEmpty())
        return false;
    show(widget->toolTip(), widget, widget->rect(), m_side, m_gap);
    // Consuming the event keeps the widget from showing the tip a second time in Qt's default
    // place.
    return true;
}

// With an anchor at top 100 and 20 high, a tip 30 high and a gap of 4, above is 66 and below is
// 124, since QRect::bottom() is 119. When neither side has room, the requested one stays.
QRect AnchoredTooltip::placed(QSize size, const QRect& anchor, TooltipSide side, int gap, const QRect& screen)
{
    const int above = anchor.top() - gap - size.height();
    const int below = anchor.bottom() + 1 + gap;
    int x = anchor.left() + (anchor.width() - size.width()) / 2;
    int y = side == TooltipSide::Above ? above : below;
    if (!screen.isEmpty()) {
        const bool roomAbove = above >= screen.top();
        const bool roomBelow = below + size.height() <= screen.bottom() + 1;
        if (side == TooltipSide::Above && !roomAbove && roomBelow)
            y = below;
        else if (side == TooltipSide::Below && !roomBelow && roomAbove)
            y = above;
        // The inner max keeps the upper bound from falling under the lower one, which std::clamp
        // requires; a tip wider than the screen starts at its left edge.
        x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    }
    return {QPoint(x, y), size};
}

void AnchoredTooltip::show(const QString& text, QWidget* widget, const QRect& anchor, TooltipSide side, int gap,
                           const QRect& area)
{
    const QRect global(widget->mapToGlobal(anchor.topLeft()), anchor.size());
    // Qt places its tip by the pointer; it is moved once it has its size.
    QToolTip::showText(global.center(), text, widget, area.isEmpty() ? anchor : area);
    const QScreen* screen = widget->screen();
    const QRect free = screen ? screen->availableGeometry() : QRect();
    for (QWidget* tip : QApplication::topLevelWidgets())
        if (tip->objectName() == QLatin1String("qtooltip_label"))
            tip->setGeometry(placed(tip->size(), global, side, gap, free)); // the label's own rectangle, frame aside
}

} // namespace halix::ui
