/*
 * Holds the last supervision event of each site device, fed by one web socket. The constructor
 * starts `open`, which refreshes the token and connects. Each text message then goes through
 * `receive` into a queue, which a zero-delay timer empties in short turns, and `handleMessage`
 * keeps the events that belong to the site. Every accepted event raises the held counter and flips
 * the devices' refresh flag; the end of the connection waits for the queue, then clears all
 * events.
 */
#include "controllers/site/devices/DevicesSupervisionController.h"

#include "constants/Api.h"
#include "controllers/AccountConfigController.h"
#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/site/devices/DevicesRefreshController.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/Tasks.h"

#include <QElapsedTimer>
#include <QWebSocket>

#include <utility>

namespace halix {

using namespace models;

namespace {

// An error text without the token or the socket's path, which holds it.
QString redacted(QString text, const QString& token)
{
    // Replacing an empty text would put the stars between all characters, hence the guard. The
    // encoded form is searched as well, because a token like "a/b" stands in the URL as "a%2Fb".
    if (!token.isEmpty()) {
        text.replace(token, QStringLiteral("***"));
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(token)), QStringLiteral("***"));
    }
    text.replace(QStringLiteral("/wss/pbx/"), QStringLiteral("/"));
    return text;
}

// The memory a queued message holds, about.
qsizetype pendingBytesOf(const QString& message)
{
    // Two bytes per character plus a flat 64 for the rest, so 100 characters count as 264 and an
    // empty message still counts. Adding and removing must use this same figure, or the running
    // total drifts.
    return message.size() * qsizetype(sizeof(QChar)) + 64;
}

} // namespace

DevicesSupervisionController::DevicesSupervisionController(state::Container& container) : m_root(container)
{
    m_summaryTimer.setSingleShot(true);
    m_summaryTimer.setInterval(kIgnoredSummaryMs);
    QObject::connect(&m_summaryTimer, &QTimer::timeout, [this] { writeSummaries(); });
    m_pendingTimer.setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop, so other events get their
    // turn between two batches.
    m_pendingTimer.setInterval(0);
    QObject::connect(&m_pendingTimer, &QTimer::timeout, [this] { handlePending(); });
    startDetached(open());
}

DevicesSupervisionController::~DevicesSupervisionController()
{
    // Must come first: an `open` still waiting for its token then finds its watch expired and
    // touches no member of the destroyed object.
    m_alive.end();
    writeSummaries();
    if (m_socket) {
        // `abort` can emit `disconnected`, which would run `closed` and notify observers in the
        // middle of destruction, so the signals are cut before it.
        QObject::disconnect(m_socket.get(), nullptr, nullptr, nullptr);
        m_socket->abort();
        m_socket.reset();
        Console::write(QStringLiteral("OnDispose - Supervision déconnectée"));
    }
}

QUrl DevicesSupervisionController::socketUrl(const QString& domain, const QString& token)
{
    const QUrl base = kApiUrl(domain);
    QUrl url;
    url.setScheme(base.scheme().toLower() == QLatin1String("http") ? QStringLiteral("ws") : QStringLiteral("wss"));
    url.setHost(base.host());
    url.setPort(base.port());
    // The token is already encoded. The default mode of `setPath` would take its percent signs
    // literally and encode them again, %2F becoming %252F.
    url.setPath(QStringLiteral("/wss/pbx/") + QString::fromLatin1(QUrl::toPercentEncoding(token)), QUrl::StrictMode);
    return url;
}

DeviceStatus DevicesSupervisionController::statusOf(const QString& key) const
{
    const auto it = m_events.constFind(key);
    return it == m_events.constEnd() ? DeviceStatus::Unknown : it->deviceStatus();
}

QSet<QString> DevicesSupervisionController::takeChangedDevices()
{
    // Taking empties the set, so a change is handed out once and later calls see only what came
    // after.
    return std::exchange(m_changed, {});
}

bool DevicesSupervisionController::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void DevicesSupervisionController::changed()
{
    set(get() + 1);
    m_root.get(devicesRefreshControllerProvider).toggle();
}

void DevicesSupervisionController::clear()
{
    // The keys are noted before the events go, since each of these devices now falls back to
    // `Unknown` and has to be drawn again.
    for (auto it = m_events.constBegin(); it != m_events.constEnd(); ++it)
        m_changed.insert(it.key());
    m_events.clear();
    changed();
}

bool DevicesSupervisionController::isSiteDevice(const QString& key)
{
    const auto& held = m_root.get(accountConfigControllerProvider).get();
    const std::shared_ptr<const AccountConfig> document = held ? *held : nullptr;
    // The key set is rebuilt only when the document is another one. An expired reference also
    // locks to null and so equals "no document"; the second test drops the keys left over in that
    // case.
    if (m_siteKeysOf.lock() != document || (!document && !m_siteKeys.isEmpty())) {
        m_siteKeys.clear();
        if (document) {
            // Keys are stored in upper case, so a lookup succeeds only with an upper-case `key`.
            for (const Device& device : document->devices.allDevices)
                if (!device.sip.isEmpty())
                    m_siteKeys.insert(device.sip.toUpper());
            for (const Room& room : document->hotelRoom.allRooms)
                if (!room.sip.isEmpty())
                    m_siteKeys.insert(room.sip.toUpper());
        }
        m_siteKeysOf = document;
    }
    return m_siteKeys.contains(key);
}

bool DevicesSupervisionController::firstOfAWhile(qint64& count)
{
    // Only the first message of a period is written; the rest are just counted. Kept and ignored
    // messages share one timer, and its summary resets both counts.
    if (count++ > 0)
        return false;
    if (!m_summaryTimer.isActive())
        m_summaryTimer.start();
    return true;
}

void DevicesSupervisionController::ignore(const QString& message, const QString& reason)
{
    if (firstOfAWhile(m_ignored))
        Console::write(QStringLiteral("DevicesSupervisionController error : ") + reason + QStringLiteral(" : ") +
                       message);
}

void DevicesSupervisionController::writeSummaries()
{
    m_summaryTimer.stop();
    // The first message was written in full, so a count of 5 reports 4 more and a count of 1 needs
    // no summary.
    if (m_kept > 1)
        Console::write(
            QStringLiteral("DevicesSupervisionController : %1 more messages for the site's devices not written")
                .arg(m_kept - 1));
    if (m_ignored > 1)
        Console::write(QStringLiteral("DevicesSupervisionController error : %1 more messages ignored (not JSON "
                                      "objects, without a device, or for devices outside the site)")
                           .arg(m_ignored - 1));
    m_kept = m_ignored = 0;
}

void DevicesSupervisionController::setUpSocket(QWebSocket& socket)
{
    // An oversized frame or message makes Qt end the connection with the too-much-data code that
    // `closed` reports.
    socket.setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    socket.setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    socket.setReadBufferSize(kReadBufferBytes);
}

void DevicesSupervisionController::receive(const QString& message)
{
    // A peer that sends faster than the queue is handled waits on its connection.
    if (m_pendingBytes >= kMaxPendingBytes)
        handleOldest();
    m_pendingBytes += pendingBytesOf(message);
    m_pending.push_back(message);
    if (!m_pendingTimer.isActive())
        m_pendingTimer.start();
}

// The queue must not be empty. The message leaves the queue and the byte total before it is
// handled, so both are already right when observers run.
void DevicesSupervisionController::handleOldest()
{
    const QString message = std::move(m_pending.front());
    m_pending.pop_front();
    m_pendingBytes -= pendingBytesOf(message);
    handleMessage(message);
}

void DevicesSupervisionController::handlePending()
{
    QElapsedTimer turn;
    turn.start();
    for (int handled = 0; !m_pending.empty(); ++handled) {
        // A turn ends at the message limit or the time limit, whichever comes first, and the timer
        // carries on with the rest. This keeps a burst from blocking the interface.
        if (handled == kMaxHandledPerTurn || turn.elapsed() >= kHandleTurnMs) {
            m_pendingTimer.start();
            return;
        }
        handleOldest();
    }
    // The queue is empty here, so a disconnection that came while messages were waiting can now be
    // completed.
    if (std::exchange(m_closedWhilePending, false))
        closed();
}

void DevicesSupervisionController::handleMessage(const QString& message)
{
    const DeviceSupervision::Reading reading = DeviceSupervision::fromText(message);
    if (!reading.event) {
        ignore(message, reading.refusal);
        return;
    }
    const DeviceSupervision& event = *reading.event;
    if (!event.device) {
        ignore(message, QStringLiteral("no device key"));
        return;
    }
    if (!isSiteDevice(*event.device)) {
        ignore(message, QStringLiteral("not a device of the site"));
        return;
    }
    if (firstOfAWhile(m_kept))
        Console::write(QStringLiteral("data: ") + message);
    // Replaces the device's earlier event, so `statusOf` answers from the last one received.
    m_events.insert(*event.device, event);
    m_changed.insert(*event.device);
    changed();
}

QCoro::Task<> DevicesSupervisionController::open()
{
    // The watch is taken before the first wait, because this object may be destroyed during it.
    // After the wait, members may be used only once `alive` has been checked, in the `catch` as
    // well.
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container& root = m_root;
    QUrl url;
    try {
        const QString domain = root.get(domainControllerProvider).get();
        LoginController& login = root.get(loginControllerProvider);
        co_await login.refreshAndGetToken();
        if (alive.expired())
            co_return;
        const auto site = login.siteState();
        if (!site)
            co_return;
        // Kept beyond the connection attempt so that later socket errors and close reasons can be
        // masked too.
        m_token = site->token;
        url = socketUrl(domain, m_token);
    } catch (const std::exception& e) {
        if (alive.expired())
            co_return;
        Console::write(redacted(QString::fromUtf8(e.what()), m_token));
        Console::write(QStringLiteral("Exception - Supervision déconnectée"));
        co_return;
    }

    m_socket = std::make_unique<QWebSocket>();
    QWebSocket* socket = m_socket.get();
    setUpSocket(*socket);
    // The handlers are attached before `open` so that no signal is missed. With the socket as
    // context object they end together with it.
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                     [this](const QString& message) { receive(message); });
    QObject::connect(socket, &QWebSocket::connected, socket,
                     [socket] { socket->sendTextMessage(QString::fromLatin1(kWatchMessage)); });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
                     [this, socket](QAbstractSocket::SocketError) {
                         Console::write(QStringLiteral("DevicesSupervisionController error : ") +
                                        redacted(socket->errorString(), m_token));
                     });
    QObject::connect(socket, &QWebSocket::disconnected, socket, [this] {
        // Closing at once would clear the events, and the messages still queued would then fill
        // them again with states of a dead connection.
        if (m_pending.empty())
            closed();
        else
            m_closedWhilePending = true; // after the messages received before
    });
    socket->open(url);
}

void DevicesSupervisionController::closed()
{
    const auto code = m_socket->closeCode();
    if (code == QWebSocketProtocol::CloseCodeTooMuchData)
        Console::write(QStringLiteral("DevicesSupervisionController error : a message or frame larger than %1 "
                                      "bytes closed the connection")
                           .arg(kMaxMessageBytes));
    else if (code != QWebSocketProtocol::CloseCodeNormal && !m_socket->closeReason().isEmpty())
        Console::write(QStringLiteral("DevicesSupervisionController error : ") +
                       redacted(m_socket->closeReason(), m_token) + QStringLiteral(" (%1)").arg(int(code)));
    // Written before the disconnection line so that the counts stand with the connection they
    // belong to.
    writeSummaries();
    Console::write(QStringLiteral("Supervision déconnectée"));
    clear();
}

} // namespace halix
