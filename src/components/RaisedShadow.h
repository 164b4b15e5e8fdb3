#pragma once

class QWidget;

namespace halix::ui {

// Gives `surface` the shadow of the theme's raised surfaces (a module's card, the dialogs),
// drawn around it on its parent.
void giveRaisedShadow(QWidget& surface);

} // namespace halix::ui
