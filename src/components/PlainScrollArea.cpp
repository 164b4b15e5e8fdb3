#include "components/PlainScrollArea.h"

namespace halix::ui {

PlainScrollArea::PlainScrollArea(QWidget* content, Axes axes, QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    if (axes == Axes::VerticalOnly)
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (content)
        setWidget(content);
}

} // namespace halix::ui
