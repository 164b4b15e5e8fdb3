/*
 * Keeps a local list of contacts in step with the server. The constructor starts a first read:
 * getContacts fetches the records, then the photos they refer to, and firstRead sets the outcome.
 * Adding, updating and deleting send their request first and change the held list through
 * applyChange once it has succeeded. A change made during the first read is also queued, to be
 * replayed on that read's list. m_readSequence marks the latest read, and m_alive tells a resumed
 * coroutine whether the controller still exists. CSV files pass through unchanged.
 */
#include "controllers/site/ContactsController.h"
#include "controllers/SessionApi.h"

#include "controllers/LoginController.h"
#include "controllers/selection/site/ContactsSelectionController.h"
#include "i18n/Translation.h"
#include "utils/ApiUtils.h"
#include "utils/ChosenFileUtils.h"
#include "utils/Console.h"
#include "utils/FileDialogs.h"
#include "utils/Tasks.h"

#include <QSaveFile>
#include <QUrl>

#include <stdexcept>

namespace halix {

using models::Contact;
using models::Contacts;

namespace {

const QString kContactListPath = QStringLiteral("contact/getAllContact");
const QString kPhotoPath = QStringLiteral("contact/getContactPhoto/");
const QString kCreatePath = QStringLiteral("contact/createContact");
const QString kUpdatePath = QStringLiteral("contact/updateContact");
// Ends in a slash because the id is appended: contact 12 is deleted at "contact/deleteContact/12".
const QString kContactDeletePath = QStringLiteral("contact/deleteContact/");
const QString kDeleteAllPath = QStringLiteral("contact/deleteAllContact");
const QString kExportPath = QStringLiteral("contact/getContactCSV");
const QString kImportPath = QStringLiteral("contact/importContactCSV");
// Begins with a slash because it is appended directly to the chosen folder's path.
const QString kExportFileName = QStringLiteral("/contacts.csv");
const QString kPhotoError = QStringLiteral("ContactsController.getContactImage error : ");
const QString kAddError = QStringLiteral("ContactsController.addContact() -> state -> error : ");
const QString kUpdateError = QStringLiteral("ContactsController.updateContact() -> state -> error : ");
const QString kDeleteError = QStringLiteral("ContactsController.deleteContact() -> state -> error : ");
const QString kDeleteAllError = QStringLiteral("ContactsController.deleteAllContact() -> state -> error : ");
const QString kContactUploadError = QStringLiteral("Error uploading file: ");
const QString kGone = QStringLiteral("the contact directory is gone");

QString siteToken(state::Container& container)
{
    // Read anew for each request, so a changed session is picked up; without a session the throw
    // comes before anything is sent.
    const auto site = container.get(loginControllerProvider).siteState();
    if (!site)
        throw ApiError(QStringLiteral("ContactsController error - no site session"));
    return site->token;
}

// One request of the directory with the site's bearer token, repeated once after a 401.
QCoro::Task<ApiResponse> request(state::Container& container, QString method, QString path, APIResponseType type,
                                 std::optional<json::Json> body = std::nullopt)
{
    Headers headers = ApiUtils::getAuthorizationHeader(siteToken(container));
    if (body)
        headers.insert(ApiUtils::getAppJsonHeader());
    // Captures copies and moves none of them out, because callWithRefresh may run it a second time
    // with new headers. It stays in this coroutine's frame until the awaited call has ended.
    const auto call = [method, path, type, body](QString domain, Headers sent, bool firstTry) {
        return ApiUtils::sendRequest(std::move(domain), method, path, firstTry, std::move(sent), type, std::nullopt,
                                     body);
    };
    auto sending = SessionApi::callWithRefresh(container, call, headers);
    co_return co_await std::move(sending);
}

QString textOf(const std::exception& e)
{
    if (const auto* api = dynamic_cast<const ApiError*>(&e))
        return api->text();
    return QString::fromUtf8(e.what());
}

// The first contact with `id`, or -1.
qsizetype indexOfId(const QList<Contact>& list, qint64 id)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return i;
    return -1;
}

} // namespace

ContactsController::ContactsController(state::Container& container) : m_root(container)
{
    state::AsyncValue<QList<Contact>> loading;
    loading.loading = true;
    set(std::move(loading));
    // Started after the loading state is set, because a QCoro task runs at once up to its first
    // real wait. Without a site session the read fails right here, and setting the loading state
    // afterwards would overwrite that error.
    startDetached(firstRead());
}

ContactsController::~ContactsController()
{
    // Coroutines still waiting for a reply see their watch expire and leave the members alone when
    // they resume.
    m_alive.end();
}

QCoro::Task<> ContactsController::firstRead()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    // Numbers this read. If it holds 1 and a refresh then takes 2, it finds 1 != 2 when it ends
    // and drops its result.
    const quint64 sequence = ++m_readSequence;
    std::optional<QList<Contact>> list;
    QString failure;
    try {
        list = co_await getContacts();
    } catch (const std::exception& e) {
        // Only stored for now: the controller may be gone, so no member is touched before the
        // check below.
        failure = textOf(e);
    }
    if (alive.expired() || sequence != m_readSequence)
        co_return;
    // From here on applyChange stops queuing, as no first read is left to replay the changes on.
    m_firstReadDone = true;
    const QList<Change> pending = std::exchange(m_pendingChanges, {});
    if (!list) {
        // Starting from a copy of the present state keeps a value that applyChange set in the
        // meantime next to the error.
        state::AsyncValue<QList<Contact>> failed = get();
        failed.loading = false;
        failed.error = failure;
        set(std::move(failed));
        co_return;
    }
    // Changes made while the read ran are already on the server: apply them to its list.
    for (const Change& change : pending)
        change(*list);
    setValue(std::move(*list));
}

QCoro::Task<QList<Contact>> ContactsController::getContacts()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container& root = m_root;
    const auto read = [](const json::Json& answer) { return json::read<Contacts>(answer).contacts; };
    auto reading = SessionApi::getRecords(root, siteToken(root), kContactListPath, read);
    QList<Contact> list = co_await std::move(reading);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString reference = list[i].photoURL.value_or(QString());
        if (reference.isEmpty())
            continue;
        // Stands outside the try, so a destroyed controller ends the whole read, while a failed
        // photo costs only that photo. getContactImage reads m_root and must not be called once
        // the controller is gone.
        if (alive.expired())
            throw std::runtime_error(kGone.toStdString());
        try {
            auto fetching = getContactImage(reference);
            list[i].photo = co_await std::move(fetching);
        } catch (const std::exception& e) {
            Console::write(kPhotoError + textOf(e));
        }
    }
    co_return list;
}

QCoro::Task<QImage> ContactsController::getContactImage(QString photoURL)
{
    // The reference is one path segment: "/", "?" and "#" cannot change the request.
    if (photoURL.isEmpty() || photoURL == QLatin1String(".") || photoURL == QLatin1String(".."))
        co_return QImage();
    // Percent-encoding leaves dots as they are, which is why "." and ".." are refused above. A
    // reference "a/b?c" becomes "a%2Fb%3Fc".
    const QString path = kPhotoPath + QString::fromLatin1(QUrl::toPercentEncoding(photoURL));
    auto fetching = request(m_root, QStringLiteral("get"), path, APIResponseType::bytes);
    const ApiResponse answer = co_await std::move(fetching);
    // Bytes that Qt cannot read as an image give a null image, not an exception.
    co_return QImage::fromData(answer.bytes());
}

QCoro::Task<> ContactsController::refresh()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    const quint64 sequence = ++m_readSequence;
    QList<Contact> list = co_await getContacts();
    if (alive.expired() || sequence != m_readSequence)
        co_return;
    // A newer list than the first read's: that read, if still running, is dropped.
    m_firstReadDone = true;
    // The queue was meant for the first read's list, which the sequence check now discards.
    m_pendingChanges.clear();
    setValue(std::move(list));
}

void ContactsController::applyChange(const QString& errorLine, Change change)
{
    const auto& held = get();
    // In the error state the change is neither applied nor queued; the caller gets the stored load
    // error although its own request went through.
    if (held.error) {
        Console::write(errorLine + *held.error);
        throw ApiError(*held.error);
    }
    QList<Contact> list = held.value.value_or(QList<Contact>{});
    const QList<Contact> before = list;
    change(list);
    // Queued even when it had no effect on the held list. An update of contact 7 during the first
    // read finds no 7 in a still empty list, but must reach the 7 in the list being read.
    if (!m_firstReadDone)
        m_pendingChanges.append(change);
    // A change that altered nothing, such as deleting an id the list lacks, sets nothing. If no
    // value is held yet, the list is set even when empty.
    if (list != before || !held.value)
        setValue(std::move(list));
}

QCoro::Task<Contact> ContactsController::addContact(Contact contact)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    auto adding = request(m_root, QStringLiteral("post"), kCreatePath, APIResponseType::map, json::write(contact));
    const ApiResponse answer = co_await std::move(adding);
    const json::Json& reply = answer.json();
    const auto id = reply.find("id");
    // The id must be a JSON integer: a missing id, "7" or 7.0 is refused. Later updates and
    // deletions find the contact by it.
    if (id == reply.end() || !id->is_number_integer()) {
        const QString text =
            QStringLiteral("APIUtils (") + kCreatePath + QStringLiteral("): the answer has no integer \"id\"");
        Console::write(text);
        throw ApiError(text);
    }
    Contact added = contact;
    added.id = id->get<qint64>();
    // With the controller gone the list is left alone, but the caller still receives the created
    // contact.
    if (!alive.expired())
        applyChange(kAddError, [added](QList<Contact>& list) {
            // The first read may already contain the new contact when this change is replayed on
            // its list; the check keeps it from appearing twice.
            if (indexOfId(list, added.id) < 0)
                list.append(added);
        });
    co_return added;
}

QCoro::Task<> ContactsController::updateContact(Contact contact)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    auto updating = request(m_root, QStringLiteral("post"), kUpdatePath, APIResponseType::raw, json::write(contact));
    co_await std::move(updating);
    if (!alive.expired())
        applyChange(kUpdateError, [contact](QList<Contact>& list) {
            // The id is looked up when the change runs, since positions can differ between the
            // held list and the first read's list. An unknown id changes nothing.
            const qsizetype i = indexOfId(list, contact.id);
            if (i >= 0)
                list[i] = contact;
        });
}

QCoro::Task<> ContactsController::deleteContact(Contact contact)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    const QString path = kContactDeletePath + QString::number(contact.id);
    auto deleting = request(m_root, QStringLiteral("delete"), path, APIResponseType::raw);
    co_await std::move(deleting);
    const qint64 id = contact.id;
    if (!alive.expired())
        applyChange(kDeleteError, [id](QList<Contact>& list) {
            const qsizetype i = indexOfId(list, id);
            if (i >= 0)
                list.removeAt(i);
        });
}

QCoro::Task<> ContactsController::deleteAll()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    auto deleting = request(m_root, QStringLiteral("delete"), kDeleteAllPath, APIResponseType::raw);
    co_await std::move(deleting);
    if (!alive.expired())
        applyChange(kDeleteAllError, [](QList<Contact>& list) { list.clear(); });
}

QCoro::Task<bool> ContactsController::csvImport()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container& root = m_root;
    // Happens before the dialog opens, so the selection is cleared even when the choice is
    // cancelled.
    root.get(contactsSelectionControllerProvider).resetSelection();
    // The shared pointer in this frame keeps the dialogs object alive while the coroutine waits
    // for the user.
    const std::shared_ptr<FileDialogs> dialogs = root.get(fileDialogsProvider).get();
    const QString title = getTranslation(QStringLiteral("file_picker.select_file")) + QStringLiteral(" (.csv)");
    auto picking = dialogs->openFile(title, QStringList{QStringLiteral("csv")});
    const std::optional<QString> path = co_await std::move(picking);
    if (!path)
        co_return false;
    // If the controller was destroyed while the dialog was open, the import ends here with nothing
    // uploaded.
    if (alive.expired())
        throw std::runtime_error(kGone.toStdString());
    QList<MultipartField> fields(1);
    fields[0].name = QStringLiteral("file");
    fields[0].filePath = *path;
    // Opened and checked now; the upload reads this handle after the token refresh, whatever
    // the path holds by then.
    fields[0].fileDevice = ChosenFileUtils::open(*path, ChosenFilePurpose::contactsCsv);
    // The token is refreshed now, after the dialog, so it cannot expire while it is open.
    auto upload = SessionApi::uploadWithFreshToken(root, kImportPath, fields);
    const MultipartResponse answer = co_await std::move(upload);
    if (answer.status != 200)
        throw ApiError(kContactUploadError + QString::number(answer.status) + QStringLiteral(" - ") +
                       answer.reasonPhrase);
    // Not awaited: true means the upload was accepted, and the list may still be the old one at
    // that moment.
    if (!alive.expired())
        startDetached(refresh());
    co_return true;
}

QCoro::Task<bool> ContactsController::csvExport()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container& root = m_root;
    // Downloading comes before the folder dialog, so a failed download throws without asking the
    // user for a folder.
    auto download = request(root, QStringLiteral("get"), kExportPath, APIResponseType::bytes);
    const ApiResponse answer = co_await std::move(download);
    if (alive.expired())
        throw std::runtime_error(kGone.toStdString());
    const std::shared_ptr<FileDialogs> dialogs = root.get(fileDialogsProvider).get();
    auto picking = dialogs->pickFolder();
    const std::optional<QString> folder = co_await std::move(picking);
    if (!folder)
        co_return false;
    const QString target = *folder + kExportFileName;
    QSaveFile file(target);
    const QByteArray& bytes = answer.bytes();
    // QSaveFile writes to a temporary file and replaces the target only in commit(). A short write
    // counts as a failure and stops before that step.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()).toStdString());
    co_return true;
}

} // namespace halix
