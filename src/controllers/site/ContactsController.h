#pragma once

#include "models/Contact.h"
#include "state/AsyncHolder.h"
#include "state/Container.h"
#include "state/LifetimeGuard.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace halix {

// The shared contact directory of the signed-in site, kept on the server: read at creation
// (loading until every photo request has ended), changed by requests written at once.
class ContactsController : public state::AsyncHolder<QList<models::Contact>>
{
public:
    explicit ContactsController(state::Container& container);
    ~ContactsController() override;

    // The directory with the photos, fetched one after the other; a failed photo is written
    // to the console and left out.
    QCoro::Task<QList<models::Contact>> getContacts();
    // The photo of a reference as the server gave it; a null image for an empty, "." or ".."
    // reference (nothing is requested then).
    QCoro::Task<QImage> getContactImage(QString photoURL);

    // Reads the directory again; the value stays while it runs and when it fails.
    QCoro::Task<> refresh();
    // Creates the contact and returns it with the server's id, appended to the list.
    QCoro::Task<models::Contact> addContact(models::Contact contact);
    QCoro::Task<> updateContact(models::Contact contact);
    QCoro::Task<> deleteContact(models::Contact contact);
    QCoro::Task<> deleteAll();

    // Resets the selection, asks for a ".csv" file and uploads it unchanged with a token
    // refreshed after the choice; on status 200 a refresh is started. False when the dialog
    // was cancelled (nothing sent); throws "Error uploading file: <status> - <reason>", or
    // ChosenFileError for a file refused before sending (not a regular file, too large).
    QCoro::Task<bool> csvImport();
    // Downloads the export and writes it unchanged as "contacts.csv" in a chosen folder.
    // False when the folder dialog was cancelled; throws when the download or the write failed
    // (an existing file is then left as it was).
    QCoro::Task<bool> csvExport();

private:
    using Change = std::function<void(QList<models::Contact>&)>;

    QCoro::Task<> firstRead();
    // Applies `change` to the list held now (and again to the first read's list when that
    // is still running). Prints `errorLine` and throws in the error state.
    void applyChange(const QString& errorLine, Change change);
    QCoro::Task<models::Contact> addContactReply(models::Contact contact);

    state::Container& m_root;
    bool m_firstReadDone = false;
    QList<Change> m_pendingChanges;
    quint64 m_readSequence = 0;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<ContactsController> contactsControllerProvider{
    .name = "contactsController",
    .create = [](state::Container& c) { return std::make_unique<ContactsController>(c); }};

} // namespace halix
