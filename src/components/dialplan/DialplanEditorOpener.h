#pragma once

#include "models/dialplan/Dialplan.h"
#include "state/Container.h"

#include <functional>

class QWidget;

namespace halix::ui {

class OrvoDialog;

// Opens a dialplan in the editor: selects it, lays an old layout out anew and writes it, then
// shows the editor in a square dialog titled with the dialplan's label.
class DialplanEditorOpener
{
public:
    // Returns the dialog shown (deleted when closed).
    static OrvoDialog* openDialplanEditor(state::Container& container, const Dialplan& dialplan, QWidget* parent);

    // The selection and migration steps, without the dialog. Returns the notice to show once the
    // editor is open (naming the modules a new layout dropped), or an empty function.
    static std::function<void()> prepare(state::Container& container, const Dialplan& dialplan);
};

} // namespace halix::ui
