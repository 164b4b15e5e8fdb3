/*
 * Keeps the site's music list loaded and runs uploads, deletions and downloads with the site
 * session's token. A reload goes through the holder's load, while refreshMusics swaps in a new
 * list directly; an upload or a deletion ends with such a refresh. A deletion also clears the
 * references to the file in the account configuration. Dialogs and requests can outlast the
 * controller, so the coroutines watch its lifetime and keep their own reference to the container
 * for the steps that must still run without it.
 */
#include "controllers/music/MusicController.h"

#include "controllers/AccountConfigController.h"
#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/SessionApi.h"
#include "i18n/Translation.h"
#include "utils/ApiUtils.h"
#include "utils/ChosenFileUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"
#include "utils/music/MusicUtils.h"

namespace halix {

using models::OrvoMusic;
using models::OrvoMusics;

namespace {

const QString kListPath = QStringLiteral("pbx/getMusicList");
const QString kUploadPath = QStringLiteral("pbx/addMusic");
const QString kFilePart = QStringLiteral("file");
const QString kUploadError = QStringLiteral("Error uploading file: ");
const QString kFileTitleKey = QStringLiteral("file_picker.select_file");
const QString kFileTitleTail = QStringLiteral(" (.mp3)");
const QString kDeletePath = QStringLiteral("pbx/deleteMusic/");
const QString kDownloadPath = QStringLiteral("pbx/getMusic/");
// A music file of the library (a few minutes of audio): the same bound as an upload.
constexpr qint64 kMaxMusicBytes = ChosenFileUtils::kMaxMusicBytes;
const QString kDeleteVerb = QStringLiteral("delete");
const QString kListGone = QStringLiteral("the music list is gone");
const QString kRemoveError = QStringLiteral("MusicController.removeMusic error : ");

// The token of the first site session; throws without one.
QString siteToken(state::Container& container, const char* action)
{
    const auto site = container.get(loginControllerProvider).siteState();
    if (!site)
        throw ApiError(QString::fromLatin1(action) + QStringLiteral(" error - no site session"));
    return site->token;
}

} // namespace

MusicController::MusicController(state::Container& container) : m_root(container)
{
    m_accounts = m_root.get(loginControllerProvider).listen([this] { reload(); });
    // The listener covers later account changes; this call makes the first load.
    reload();
}

MusicController::~MusicController()
{
    // Ended before the members are destroyed, so a coroutine that resumes later sees the
    // controller as gone.
    m_alive.end();
}

void MusicController::reload()
{
    startDetached(load([this] { return loadMusics(); }));
}

QCoro::Task<QList<OrvoMusic>> MusicController::loadMusics()
{
    const auto read = [](const json::Json& answer) { return OrvoMusics::fromJson(answer).musicsInfos; };
    // Without a site session siteToken throws inside this coroutine, so the failure reaches
    // whoever awaits the task.
    auto loading = SessionApi::getRecords(m_root, siteToken(m_root, "loadMusics"), kListPath, read);
    co_return co_await std::move(loading);
}

QCoro::Task<> MusicController::refreshMusics()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    // Remembered to detect a newer load: if this is 5 and the holder stands at 6 when the answer
    // arrives, the answer is dropped.
    const quint64 startedAt = generation();
    QList<OrvoMusic> list = co_await loadMusics();
    // A load started after this one (a reload after a token refresh) has the newer answer.
    if (!alive.expired() && generation() == startedAt)
        setValue(std::move(list));
}

QCoro::Task<> MusicController::addMusic(std::shared_ptr<MusicDialogs> dialogs)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container& root = m_root;
    // The token is obtained before the dialog opens, so a failed refresh ends the upload before
    // the user picks a file.
    const QString token = co_await root.get(loginControllerProvider).refreshAndGetToken();
    const QString domain = root.get(domainControllerProvider).get();
    const QString title = getTranslation(kFileTitleKey) + kFileTitleTail;
    auto picking = dialogs->pickMusicFile(title);
    const std::optional<QString> path = co_await std::move(picking);
    if (!path)
        co_return;
    // One default field, filled in below: the upload has a single part.
    QList<MultipartField> fields(1);
    fields[0].name = kFilePart;
    fields[0].filePath = *path;
    MultipartResponse answer;
    try {
        // The file checked is the file sent, read from the one handle; a file changed since its
        // check is refused.
        fields[0].fileDevice = ChosenFileUtils::open(*path, ChosenFilePurpose::music);
        auto upload = ApiUtils::sendMultipart(domain, kUploadPath, token, fields);
        answer = co_await std::move(upload);
    } catch (const ChosenFileError& refused) {
        // Only a refusal of the chosen file is handled here, with its own message; other
        // exceptions of the upload leave the coroutine and reach the caller.
        Console::write(kUploadError + QString::fromUtf8(refused.what()));
        NotificationUtils::displayError(root, refused.key(), refused.values());
        co_return;
    }
    if (answer.status == 200) {
        // Not awaited, so the success message does not wait for the list, and a failing refresh
        // does not make the upload look failed.
        if (!alive.expired())
            startDetached(refreshMusics());
        NotificationUtils::displayCreateSuccess(root);
    } else {
        NotificationUtils::displayCreateError(root);
        Console::write(kUploadError + answer.reasonPhrase);
    }
}

QCoro::Task<> MusicController::removeMusic(std::shared_ptr<MusicDialogs> dialogs, OrvoMusic music)
{
    const auto& document = m_root.get(accountConfigControllerProvider).value();
    // References are looked up by the file's name, whereas the deletion itself uses its id.
    MusicRemovalPrompt prompt{music, MusicUsageUtils::scan(*document, music.name)};
    state::LifetimeGuard::Watch alive = m_alive.watch();
    // Temporaries with captures stay out of co_await expressions (GCC 12 destroys them twice).
    std::function<QCoro::Task<bool>()> confirm = [this, alive, music]() -> QCoro::Task<bool> {
        // The dialog may confirm after the controller is gone. The watch is captured by value, so
        // this test does not touch `this`; the small coroutine only wraps false in a task.
        if (alive.expired())
            return [](bool value) -> QCoro::Task<bool> { co_return value; }(false);
        return confirmRemoval(music);
    };
    auto confirmation = dialogs->confirmRemoval(std::move(prompt), std::move(confirm));
    co_await std::move(confirmation);
}

QCoro::Task<bool> MusicController::confirmRemoval(OrvoMusic music)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container& root = m_root;
    try {
        Headers headers = ApiUtils::getAuthorizationHeader(siteToken(root, "removeMusic"));
        const QString path = kDeletePath + QString::number(music.musicId);
        // Domain and headers are parameters, so the same call can be repeated with others; the
        // path is captured by value because the call outlives this statement. For id 12 it is
        // pbx/deleteMusic/12.
        const auto call = [path](QString domain, Headers sent, bool) {
            return ApiUtils::sendRequest(std::move(domain), kDeleteVerb, path, true, std::move(sent),
                                         APIResponseType::map, std::nullopt, std::nullopt);
        };
        auto deletion = SessionApi::callWithRefresh(root, call, headers);
        co_await std::move(deletion);
    } catch (const ApiError&) {
        co_return false; // written by the REST client; the dialog stays open
    } catch (const std::exception& e) {
        Console::write(QString::fromUtf8(e.what()));
        // Both handlers leave before the list or the references are touched, so a failed deletion
        // changes neither.
        co_return false;
    }

    // The file is gone from the server: from here on the references are cleared whatever
    // else fails, so none is left pointing at it.
    std::optional<QString> reloadFailure;
    // refreshMusics is a member and runs only while the controller lives; clearing the references
    // needs just the container and goes on either way.
    if (alive.expired()) {
        reloadFailure = kListGone;
    } else {
        try {
            co_await refreshMusics();
        } catch (const std::exception& e) {
            // Kept for the report at the end instead of thrown, which would skip the clearing
            // below.
            reloadFailure = QString::fromUtf8(e.what());
        }
    }

    auto& store = root.get(accountConfigControllerProvider);
    // Without a loaded configuration document there is nothing to clear. When clear gives no
    // result, the store is not set and its document stays.
    if (store.hasValue()) {
        try {
            // Looked up again in the document as it is now.
            if (auto cleared = MusicUsageUtils::clear(*store.value(), music.name))
                store.setValue(std::make_shared<const models::AccountConfig>(std::move(*cleared)));
        } catch (const std::exception& e) {
            Console::write(kRemoveError + QString::fromUtf8(e.what()));
            NotificationUtils::displayError(root);
        }
    }
    if (reloadFailure) {
        Console::write(kRemoveError + *reloadFailure);
        NotificationUtils::displayError(root);
    }
    // True even after a failed reload or clearing, as the file itself is deleted; those failures
    // have been reported separately.
    co_return true;
}

// Static, so a download needs only the container and a site session, not a living MusicController.
QCoro::Task<QByteArray> MusicController::downloadMusic(state::Container& container, qint64 musicId)
{
    Headers headers = ApiUtils::getAuthorizationHeader(siteToken(container, "readMusic"));
    const QString path = kDownloadPath + QString::number(musicId);
    // The answer is asked for as bytes and limited to kMaxMusicBytes.
    const auto call = [path](QString domain, Headers sent, bool) {
        return ApiUtils::get(
            std::move(domain), path,
            GetOptions(std::move(sent)).withResponseType(APIResponseType::bytes).withMaxBytes(kMaxMusicBytes));
    };
    auto download = SessionApi::callWithRefresh(container, call, headers);
    const ApiResponse answer = co_await std::move(download);
    co_return answer.bytes();
}

std::optional<models::OrvoMusic> MusicController::getMusicFromName(state::Container& container, const QString& name)
{
    return MusicUtils::getMusicFromName(container.get(musicControllerProvider).get(), name);
}

} // namespace halix
