#include "components/PlainScrollArea.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>

namespace halix::ui {

PlainScrollArea::PlainScrollArea(QWidget* content, Axes axes, QWidget* parent) : QScrollArea(parent), m_axes(axes)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    if (axes == Axes::VerticalOnly)
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (content)
        setWidget(content);
}

bool PlainScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The content asks for another size: its rows changed, or a page of other rows is shown.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        decideVerticalBar();
    return QScrollArea::eventFilter(watched, event);
}

bool PlainScrollArea::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        decideVerticalBar();
    return QScrollArea::event(event);
}

void PlainScrollArea::resizeEvent(QResizeEvent* event)
{
    decideVerticalBar();
    QScrollArea::resizeEvent(event);
}

void PlainScrollArea::decideVerticalBar()
{
    QWidget* content = widget();
    if (m_axes != Axes::VerticalOnly || !content || !content->layout() || !content->layout()->hasHeightForWidth())
        return;
    // The content at the whole width, as if no bar stood beside it.
    const QRect whole = contentsRect();
    const int needed = std::max(content->heightForWidth(whole.width()), content->minimumSizeHint().height());
    const Qt::ScrollBarPolicy policy = needed <= whole.height() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

} // namespace halix::ui
