#pragma once

#include "state/Container.h"
#include "state/Holder.h"

#include <QCoroTask>

#include <memory>

namespace halix {

// What the administrator answers when unsaved edits would be lost.
enum class UnsavedChoice { save, discard, stay };

// Asks the administrator about unsaved edits. The interface installs a dialog; tests a fake.
class UnsavedChangesDialog
{
public:
    virtual ~UnsavedChangesDialog() = default;
    virtual QCoro::Task<UnsavedChoice> ask() = 0;
};

// Holds the dialog and guards the steps that drop the site's document (sign-out, opening
// another site, closing): with unsaved edits it asks to save, discard or stay.
class UnsavedChangesController : public state::Holder<std::shared_ptr<UnsavedChangesDialog>>
{
public:
    explicit UnsavedChangesController(state::Container& container) : m_root(container) {}

    // True when the step may go on: no unsaved edits, no dialog installed, "discard", or
    // "save" and the server stored the document (result 200). False for "stay" and for a failed save (the edits stay).
    QCoro::Task<bool> confirmLeave();

private:
    state::Container& m_root;
};

inline const state::Provider<UnsavedChangesController> unsavedChangesControllerProvider{
    .name = "unsavedChangesController",
    .create = [](state::Container& c) { return std::make_unique<UnsavedChangesController>(c); },
    .keepAlive = true};

} // namespace halix
