#pragma once

#include "models/Contact.h"
#include "state/Container.h"
#include "state/Holder.h"
#include "state/LifetimeGuard.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace halix {

// The contact being edited in the detail form: a working copy that the form replaces by
// changed copies, sent to the server only by `validateChanges`.
class ContactsSelectionController : public state::Holder<std::optional<models::Contact>>
{
public:
    explicit ContactsSelectionController(state::Container& container) : m_root(container) {}
    ~ContactsSelectionController() override { m_alive.end(); }

    bool hasSelection() const { return get().has_value(); }

    // Selecting the contact being edited again (same `id`) closes the form.
    void selectContact(models::Contact contact);
    void resetSelection() { set(std::nullopt); }
    // Sends the working copy; on success the selection is reset. A failure, or nothing
    // selected, reaches the caller and leaves the selection as it was.
    QCoro::Task<> validateChanges();

private:
    state::Container& m_root;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<ContactsSelectionController> contactsSelectionControllerProvider{
    .name = "contactsSelectionController",
    .create = [](state::Container& c) { return std::make_unique<ContactsSelectionController>(c); }};

} // namespace halix
