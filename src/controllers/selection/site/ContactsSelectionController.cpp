/*
 * Toggles the contact held for editing and sends its working copy through the contacts controller,
 * clearing the selection after a successful update.
 */
#include "controllers/selection/site/ContactsSelectionController.h"

#include "controllers/site/ContactsController.h"

#include <stdexcept>

namespace halix {

void ContactsSelectionController::selectContact(models::Contact contact)
{
    if (hasSelection() && get()->id == contact.id)
        resetSelection();
    else
        set(std::move(contact));
}

QCoro::Task<> ContactsSelectionController::validateChanges()
{
    if (!hasSelection())
        throw std::runtime_error("ContactsSelectionController.validateChanges: no contact is selected");
    state::LifetimeGuard::Watch alive = m_alive.watch();
    // Copied before the wait because the form may replace or clear the held contact meanwhile; the
    // check afterwards compares with the id that was sent.
    const models::Contact contact = *get();
    auto updating = m_root.get(contactsControllerProvider).updateContact(contact);
    co_await std::move(updating);
    // A form switched to another contact meanwhile stays open.
    if (!alive.expired() && hasSelection() && get()->id == contact.id)
        resetSelection();
}

} // namespace halix
