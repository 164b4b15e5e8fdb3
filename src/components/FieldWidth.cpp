/*
 * Caps a field's width and leaves its vertical size policy as it was.
 */
#include "components/FieldWidth.h"

#include <QWidget>

namespace halix::ui::FieldWidth {

void apply(QWidget* field, int width)
{
    field->setMaximumWidth(width);
    field->setSizePolicy(QSizePolicy::Preferred, field->sizePolicy().verticalPolicy());
}

} // namespace halix::ui::FieldWidth
