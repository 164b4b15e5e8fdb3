/*
 * Opens the assistant's event stream, turns its events into changes of the assistant's state, and
 * has recordings transcribed. createOrUpdateDialplan connects the handlers of watchStream before
 * it waits for the opening. An event is read by readEvent, inline or on a worker thread depending
 * on its size, and then applied by applyEvent on the interface thread. A StreamLog shared by the
 * stream's handlers limits the console lines and ends a stream whose events are mostly unusable.
 * speechToText stands apart and shares no state with the stream.
 */
#include "controllers/velmira/AIController.h"

#include "constants/Api.h"
#include "controllers/DomainController.h"
#include "controllers/LanguageController.h"
#include "controllers/LoginController.h"
#include "controllers/SessionApi.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/velmira/VelmiraController.h"
#include "i18n/Translation.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/velmira/VelmiraDialplanResponseType.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/FreedMemory.h"
#include "utils/RunOnWorker.h"
#include "utils/SecretMask.h"
#include "utils/SessionSecrets.h"
#include "utils/Tasks.h"

#include <QCoroSignal>
#include <QPointer>

#include <coroutine>
#include <stdexcept>

namespace halix {

namespace {

// Waits until a stream opened (true) or failed before opening (false, with its error).
struct OpenAwaiter
{
    // Not owned. It has to live through the wait, since its signals are what resume the coroutine.
    SSESubscription* subscription;
    struct Outcome
    {
        bool done = false;
        bool opened = false;
        QString error;
    };
    // Shared with the signal handlers, which can still run after the awaiter has gone with its
    // coroutine's frame.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();

    // The stream must not have opened yet: the outcome comes only from signals sent after the
    // handlers are connected.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto finish = [outcome = outcome, handle](bool opened, const QString& error) {
            // One stream can send several of these signals, for example opened and later finished.
            // The first decides; resuming the handle a second time would be undefined behaviour.
            if (outcome->done)
                return;
            outcome->done = true;
            outcome->opened = opened;
            outcome->error = error;
            handle.resume();
        };
        QObject::connect(subscription, &SSESubscription::opened, subscription, [finish] { finish(true, {}); });
        QObject::connect(subscription, &SSESubscription::failed, subscription,
                         [finish](const QString& error) { finish(false, error); });
        // A normal end after the opening lands here too, but `done` is set by then and it changes
        // nothing.
        QObject::connect(subscription, &SSESubscription::finished, subscription,
                         [finish] { finish(false, QStringLiteral("the stream ended before it opened")); });
    }
    Outcome await_resume() const { return *outcome; }
};

// Ends a subscription outside of its own signals.
void discard(std::unique_ptr<SSESubscription>& subscription)
{
    // Empty when the failure came before the subscription was made, for example when no dialplan
    // is selected.
    if (!subscription)
        return;
    subscription->cancel();
    // The caller may be running inside a signal of this very object, as OpenAwaiter resumes its
    // coroutine from one, so the deletion waits for the event loop.
    subscription.release()->deleteLater();
}

// What one stream sent and wrote. Its first events are written to the console; the others are
// counted in one summary line when the stream ends.
class StreamLog
{
public:
    StreamLog() = default;
    StreamLog(const StreamLog&) = delete;
    StreamLog& operator=(const StreamLog&) = delete;
    ~StreamLog() { writeSummary(); }

    // Whether the next event is written to the console.
    bool writesNext() const { return m_lines < AIController::kConsoleLinesPerStream; }

    // Counts an event (`usable`: an assistant event); the reason to end the stream, or a null text.
    QString count(bool usable, bool written)
    {
        ++m_events;
        // writesNext only asks whether a line is left: with 11 of 12 lines used, an unusable event
        // is still written and brings the count to 13.
        if (written)
            m_lines += usable ? 1 : 2; // an event that is not one is written with the reason
        else
            ++m_unwritten;
        if (usable) {
            // A usable event ends the run but leaves m_ignored alone, so the share below is taken
            // over the whole stream.
            m_ignoredInARow = 0;
            return {};
        }
        ++m_ignored;
        if (!written)
            ++m_unwrittenIgnored;
        if (++m_ignoredInARow >= AIController::kMaxIgnoredEventsInARow)
            return QStringLiteral("the stream sent %1 events in a row that are not assistant events")
                .arg(m_ignoredInARow);
        // The share must be above one half: 100 ignored of 199 events end the stream (200 > 199),
        // 100 of 200 do not.
        if (m_ignored >= AIController::kMinIgnoredEventsForShare && m_ignored * 2 > m_events)
            return QStringLiteral("%1 of the stream's %2 events are not assistant events").arg(m_ignored).arg(m_events);
        return {};
    }

    void writeSummary()
    {
        if (m_unwritten > 0)
            Console::write(QStringLiteral("Velmira stream: %1 more events not written to the console (%2 of them not "
                                          "assistant events)")
                               .arg(m_unwritten)
                               .arg(m_unwrittenIgnored));
        // Zeroed so that the summary is written once, although the end handlers and the destructor
        // call this in turn.
        m_unwritten = m_unwrittenIgnored = 0;
    }

private:
    qint64 m_events = 0;
    qint64 m_lines = 0;
    qint64 m_ignored = 0;
    qint64 m_ignoredInARow = 0;
    qint64 m_unwritten = 0;
    qint64 m_unwrittenIgnored = 0;
};

// Acts on an event read and counts it; ends the stream when its events are mostly unusable.
void actOn(state::Container& root, SSESubscription& live, const SSEModel& event, const AIController::ReadEvent& read,
           const QString& dialplanName, StreamLog& log)
{
    // Asked before count raises the number of lines, and kept, so that the event is counted in the
    // same way as it was written.
    const bool written = log.writesNext();
    const QString end = log.count(AIController::applyEvent(root, event, read, dialplanName, written), written);
    if (!end.isNull())
        live.failWith(end);
}

// Reads a large event on a worker thread while its stream is held, then, on a later turn, acts
// on it, unless the stream was cancelled or ended meanwhile, and lets the stream go on.
QCoro::Task<> readOnWorker(state::Container* root, QPointer<SSESubscription> live, SSEModel event, QString dialplanName,
                           std::shared_ptr<StreamLog> log)
{
    // The reading holds its own data and name, because the stream may be deleted while the worker
    // is busy.
    auto reading = [data = event.data, dialplanName] { return AIController::readEvent(data, dialplanName); };
    AIController::ReadEvent read = co_await runOnWorker(std::move(reading));
    if (live && live->isActive()) { // else a late result changes nothing
        actOn(*root, *live, event, read, dialplanName, *log);
        // Acting on the event runs code outside this function, so the pointer is tested again
        // before it is used.
        if (live)
            live->resume();
    }
    // The event's megabytes are freed on a worker thread too, and the memory is given back to the
    // system, whether the proposal was applied or dropped.
    releaseOffThread(std::pair(std::move(event), std::move(read)));
    FreedMemory::giveBack();
}

const QString kEventLineHead = QStringLiteral("Event data Data: ");

// An event's data as its console line shows it: without the space that follows "data:" on the
// wire and the line feed that ends its last line.
QStringView shownData(const SSEModel& event)
{
    // The result is a view into event.data and must not outlive the event. At most one space and
    // one line feed go: " {}\n" is shown as "{}".
    QStringView data = event.data;
    if (data.startsWith(QLatin1Char(' ')))
        data = data.sliced(1);
    if (data.endsWith(QLatin1Char('\n')))
        data.chop(1);
    return data;
}

// Encodes reserved characters as well, so an "&" or "=" inside a value cannot split the query:
// "a&b" gives "a%26b".
QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QUrl AIController::requestUrl(const QUrl& apiBase, const QString& request, const std::optional<QString>& sessionID,
                              const QString& dialplanName)
{
    QString query = QStringLiteral("stream=yes&request=") + encoded(request);
    // An empty session ID counts as none, and the parameter is left out.
    if (sessionID && !sessionID->isEmpty())
        query += QStringLiteral("&sessionID=") + encoded(*sessionID);
    query += QStringLiteral("&dialplanName=") + encoded(dialplanName) + QStringLiteral("&forceChange=yes");
    QUrl url = apiBase;
    // Added to the base's own path, so a base path of "/api" gives
    // "/api/velmira/createOrUpdateDialplan".
    url.setPath(url.path() + QStringLiteral("/velmira/createOrUpdateDialplan"));
    // The values are encoded already; strict mode takes the query as it stands and does not repair
    // it.
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

// Works on its by-value parameter, so the document the caller holds keeps its passwords.
models::AccountConfig AIController::withoutSecrets(models::AccountConfig config)
{
    for (auto& user : config.users.allUsers) {
        user.userPassword.clear();
        user.voicemailPswd.clear();
    }
    for (auto& device : config.devices.allDevices)
        device.password.clear();
    for (auto& room : config.hotelRoom.allRooms)
        room.pass.clear();
    for (auto& group : config.groups.allGroups)
        group.emailPass.clear();
    config.globalConfig.voicemailPassword.clear();
    return config;
}

QCoro::Task<std::unique_ptr<SSESubscription>>
AIController::createOrUpdateDialplan(models::AccountConfig config, QString request, std::optional<QString> sessionID)
{
    // The container pointer and the limits are taken out of the controller before the first
    // co_await; nothing after it reads a member, so the controller may go away while the coroutine
    // waits.
    state::Container* root = &m_root;
    const SSELimits limits = m_streamLimits;
    std::unique_ptr<SSESubscription> subscription;
    QString failure;
    try {
        const std::optional<Dialplan> selected = root->get(dialplansSelectionControllerProvider).selectedDialplan();
        if (!selected)
            throw std::runtime_error("no dialplan is selected");
        // Fixed before the waits: when the user selects another dialplan meanwhile, the events
        // still belong to this name, and applyProposal compares the selection with it.
        const QString dialplanName = selected->name;
        const QString token = co_await root->get(loginControllerProvider).refreshAndGetToken();
        const QUrl url =
            requestUrl(kApiUrl(root->get(domainControllerProvider).get()), request, sessionID, dialplanName);
        Headers headers;
        headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
        headers.insert(QStringLiteral("Accept"), QStringLiteral("text/event-stream"));
        // The secrets are cleared before the document is turned into bytes, so they do not enter
        // the request's body.
        const json::Json body = json::parse(withoutSecrets(std::move(config)).toBytes());
        subscription = SSEClient::subscribeToSSE(body, headers, url.toString(QUrl::FullyEncoded), limits);
        // Connected before the wait, so an event that follows right after the opening finds its
        // handler. Being connected before OpenAwaiter's handlers also means that a failure is on
        // the console before the coroutine resumes.
        watchStream(*root, *subscription, dialplanName);
        // Named: GCC 12 destroys an aggregate built inside a co_await expression twice.
        OpenAwaiter opening{subscription.get()};
        const OpenAwaiter::Outcome outcome = co_await opening;
        // Thrown inside the try block so that a failed opening takes the same way out as a missing
        // dialplan or token: through `failure`, with the subscription discarded.
        if (!outcome.opened)
            throw std::runtime_error(outcome.error.toStdString());
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Tests for null and not for empty, so an exception with an empty text still counts as a
    // failure.
    if (!failure.isNull()) {
        discard(subscription);
        throw std::runtime_error((QStringLiteral("createOrUpdateDialplan error : ") + failure).toStdString());
    }
    co_return subscription;
}

void AIController::watchStream(state::Container& container, SSESubscription& stream, const QString& dialplanName)
{
    state::Container* root = &container;
    SSESubscription* live = &stream;
    // Shared by the handlers and by a worker reading still under way. If no end signal comes, the
    // summary is written when the last of them lets go of the log.
    auto log = std::make_shared<StreamLog>();
    QObject::connect(live, &SSESubscription::event, live, [root, dialplanName, log, live](const SSEModel& event) {
        // The size counts UTF-16 units: 16384 are still read here, 16385 go to a worker. The
        // stream is paused before the worker starts, which keeps the events in order until
        // readOnWorker resumes it.
        if (event.data.size() > kMaxEventCharsReadInline) {
            live->pause();
            startDetached(readOnWorker(root, live, event, dialplanName, log), live);
            return;
        }
        actOn(*root, *live, event, readEvent(event.data, dialplanName), dialplanName, *log);
    });
    QObject::connect(live, &SSESubscription::failed, live, [log](const QString& error) {
        log->writeSummary();
        Console::write(QStringLiteral("Error subscribe : ") + error);
    });
    QObject::connect(live, &SSESubscription::finished, live, [log] { log->writeSummary(); });
}

AIController::ReadEvent AIController::readEvent(const QString& data, const QString& dialplanName)
{
    ReadEvent read;
    try {
        // The event's own text counts in the reading's budget, as a document's text does.
        json::Json tree = json::parse(data.toUtf8(), std::size_t(data.size()) * sizeof(QChar));
        const json::TreeRelease release(tree);
        read.response = VelmiraDialplanResponse::fromJson(tree);
    } catch (...) {
        // Carried in the result and not thrown, so that applyEvent can report it on the interface
        // thread whichever thread did the reading.
        read.failure = std::current_exception();
        return read;
    }
    // Only this type brings a proposal in its answer. The last argument is the size in bytes of
    // the event's text, which is still held during the second parse: 10000 characters count as
    // 20000 bytes.
    if (VelmiraDialplanResponseTypeExtension::fromCode(read.response->messageType) ==
        VelmiraDialplanResponseType::DialplanCreationDone)
        read.proposal =
            VelmiraController::readProposal(*read.response, dialplanName, std::size_t(data.size()) * sizeof(QChar));
    return read;
}

// Reads and applies in one go on the calling thread, which therefore has to be the interface
// thread.
bool AIController::handleEvent(state::Container& container, const QString& data, const QString& dialplanName,
                               bool write)
{
    return applyEvent(container, SSEModel{data}, readEvent(data, dialplanName), dialplanName, write);
}

bool AIController::applyEvent(state::Container& container, const SSEModel& event, const ReadEvent& read,
                              const QString& dialplanName, bool write)
{
    // Withheld when it repeats a secret, escaped or encoded, with a line of the event or with the
    // events written just before it.
    // A peer writes the event: every secret of the sessions counts, however short.
    const auto dataLine = [&event] {
        const QStringView data = shownData(event);
        // An event the stream has marked as withheld stays withheld; the mask is only consulted
        // for the others.
        const bool withheld =
            event.withheld || SecretMask(SessionSecrets::all()).withholds(data, Console::kMaxLineChars);
        Console::write(Console::kEventStream, kEventLineHead,
                       withheld ? QStringView(SecretMask::withheldText(event.data.size())) : data);
    };
    VelmiraDialplanResponse response;
    try {
        if (read.failure)
            std::rethrow_exception(read.failure);
        // Should neither a failure nor a response be set, value() throws std::bad_optional_access,
        // and the event is ignored like an unreadable one.
        response = read.response.value();
    } catch (const std::exception& e) {
        if (write) {
            // The data and the reason make the two lines that StreamLog::count books for an
            // unusable event.
            dataLine();
            Console::write(QStringLiteral("Velmira event ignored: ") + QString::fromUtf8(e.what()));
        }
        return false;
    }
    const VelmiraDialplanResponseType type = VelmiraDialplanResponseTypeExtension::fromCode(response.messageType);
    // A withheld proposal takes the other branch, where dataLine writes the withheld text in place
    // of the data.
    if (write && type == VelmiraDialplanResponseType::DialplanCreationDone && !event.withheld) {
        // The proposal may hold PINs: only its length goes to the console.
        VelmiraDialplanResponse shown = response;
        shown.answer = QStringLiteral("<%1 characters>").arg(response.answer.size());
        Console::write(Console::kEventStream, kEventLineHead, QString::fromUtf8(json::dump(shown.toJson())));
    } else if (write) {
        dataLine();
    }
    VelmiraController& velmira = container.get(velmiraControllerProvider);
    switch (type) {
    // Nothing to show for these, yet the event counts as usable because the function ends with
    // true.
    case VelmiraDialplanResponseType::SendToLLM:
    case VelmiraDialplanResponseType::ReceivingResponse:
        break;
    case VelmiraDialplanResponseType::CreateOrEditModule:
        // Without a module type there is nothing to name, so the text on display stays and the
        // event still counts as usable.
        if (!response.moduleType)
            break;
        velmira.progressText(getTranslation(QStringLiteral("velmira.module_treatment")) + QLatin1Char(' ') +
                             getTranslation(QStringLiteral("dialplans.modules.") +
                                            DialplanModuleUtils::getDefaultLabel(*response.moduleType)));
        break;
    // The reading made by readEvent is used when there is one, which keeps the slow parse off this
    // thread for large events; otherwise the answer is read here.
    case VelmiraDialplanResponseType::DialplanCreationDone:
        // A refused proposal counts as an event that is none.
        return velmira.applyProposal(
            response, read.proposal ? *read.proposal : VelmiraController::readProposal(response, dialplanName),
            dialplanName, write);
    case VelmiraDialplanResponseType::TimeoutChangingLLM:
    case VelmiraDialplanResponseType::DialplanGenerationRetry:
        velmira.progressText(getTranslation(QStringLiteral("velmira.timeout_changing_llm")));
        break;
    case VelmiraDialplanResponseType::AllLLMsOutOfOrder:
        velmira.progressText(getTranslation(QStringLiteral("velmira.out_of_order")));
        break;
    }
    return true;
}

QCoro::Task<QString> AIController::speechToText(QString filePath)
{
    state::Container* root = &m_root;
    // A reference into the container, read only before the first co_await, since the held value
    // can change during the wait.
    const auto& language = root->get(languageControllerProvider).get();
    // Stays in use while the language is still loading or has no value. A language that failed to
    // load ends the call instead.
    QString code = QStringLiteral("fr");
    if (!language.loading && language.error)
        throw std::runtime_error(language.error->toStdString());
    if (!language.loading && language.value)
        code = *language.value;
    MultipartField file;
    file.name = QStringLiteral("file");
    file.filePath = filePath;
    QList<MultipartField> fields{file};
    Headers extra;
    extra.insert(QStringLiteral("language"), code);
    const MultipartResponse response = co_await SessionApi::uploadWithFreshToken(
        *root, QStringLiteral("velmira/transcribeAudio"), fields, extra, QStringLiteral("GET"));
    // Any other status is an error, including other 2xx codes such as 204.
    if (response.status != 200) {
        const QString text = QStringLiteral("SpeechToText error: ") + QString::number(response.status) +
                             QLatin1Char(' ') + response.reasonPhrase;
        Console::write(text);
        throw std::runtime_error(text.toStdString());
    }
    std::optional<ReplyValue> read;
    try {
        auto reading = ApiUtils::replyValue(response.body, QStringLiteral("message"));
        read = co_await std::move(reading);
    } catch (const std::exception&) {
        throw std::runtime_error("SpeechToText error: the answer is not JSON");
    }
    // A message that is there but is not text is refused as well.
    if (!read || !read->isText)
        throw std::runtime_error("SpeechToText error: the answer has no message");
    const QString message = read->text;
    // An error can arrive with status 200, as a message whose own text is JSON. It is thrown, so
    // that transcribe does not add it to the user's request.
    if (message.startsWith(QLatin1String("{\"error")))
        throw std::runtime_error(message.toStdString());
    co_return message;
}

} // namespace halix
