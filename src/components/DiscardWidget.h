#pragma once

class QWidget;

namespace halix::ui {

// Lets a widget go that an event may still be on its way to (the press that led to a rebuild,
// the pointer that just entered it): hides it, takes it out of its parent's layout and deletes
// it once control is back in the event loop. Every rebuild of forms, cards and pages drops its
// old widgets through here.
void discardWidget(QWidget* widget);

} // namespace halix::ui
