#pragma once

// The confirmation dialogs of the editor: deleting a module, deleting a link. Each is a heap
// dialog, opened at once; its action stays open on failure.

#include "components/OrvoDialog.h"
#include "models/dialplan/DialplanModule.h"
#include "state/Container.h"

namespace halix::ui {

class DialplanEditorDialogs
{
public:
    static ConfirmationDialog* moduleDeleteConfirmation(state::Container& container, const ModulePtr& module,
                                                        QWidget* parent);
    static ConfirmationDialog* removeLinkConfirmation(state::Container& container, const QString& source,
                                                      const QString& target, QWidget* parent);
    // The message of the module deletion: it names the module's label, or its type.
    static Message moduleDeleteMessage(const DialplanModule& module);
};

} // namespace halix::ui
