#pragma once

#include <QSize>

class QWidget;

namespace halix::ui {

// The width rule of the kit's fields: a field prefers its nominal width and never grows past it,
// but shrinks with a narrower parent instead of being cut at its right edge.
namespace FieldWidth {
// Caps `field` at `width` and lets layouts shrink it down to its minimum size hint.
void apply(QWidget* field, int width);
// The size hint of a field: its nominal width, the height its layout asks for.
inline QSize hint(const QSize& natural, int width)
{
    return {width, natural.height()};
}
} // namespace FieldWidth

} // namespace halix::ui
