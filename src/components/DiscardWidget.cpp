#include "components/DiscardWidget.h"

#include <QLayout>
#include <QWidget>

namespace halix::ui {

namespace {

// Takes `widget` out of `layout` or one of its inner layouts; true when found.
bool takeOut(QLayout* layout, QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            delete layout->takeAt(i);
            return true;
        }
        if (QLayout* inner = item->layout(); inner && takeOut(inner, widget))
            return true;
    }
    return false;
}

} // namespace

void discardWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout())
        takeOut(parent->layout(), widget);
    widget->deleteLater();
}

} // namespace halix::ui
