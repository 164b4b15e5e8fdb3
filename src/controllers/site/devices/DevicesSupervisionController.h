#pragma once

#include "models/AccountConfig.h"
#include "models/DeviceSupervision.h"
#include "state/Container.h"
#include "state/Holder.h"
#include "state/LifetimeGuard.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <memory>

class QWebSocket;

namespace halix {

// The live states of the site's phones. At creation it refreshes the site token, opens the
// supervision websocket and sends the watch message; each event is kept under its "device"
// as received. Its value counts the changes of the map; each change also flips the devices
// refresh flag. When the connection closes or fails the map is cleared (every chip shows
// Unknown); there is no reconnection. Disposing it closes the connection.
//
// Only the site's own devices are kept: a device key a chip shows (the upper-case SIP
// account of a device or a hotel line of the site's document). An event for another key or
// without one, or a message that is not a JSON object, is ignored. Of the events kept and of
// those ignored, the first of a while is written to the console, the others are counted in one
// summary line. A message or frame larger than kMaxMessageBytes closes the connection.
//
// The socket's messages are queued and handled in order, for at most kHandleTurnMs (and
// kMaxHandledPerTurn messages) per turn of the event loop, so that a flood never holds the
// interface. The socket reads at most kReadBufferBytes per turn; once kMaxPendingBytes wait, the
// oldest message is handled for each one read. A closed connection is cleared once the messages
// received before its close are handled.
class DevicesSupervisionController : public state::Holder<quint64>
{
public:
    explicit DevicesSupervisionController(state::Container& container);
    ~DevicesSupervisionController() override;

    // The exact message sent once the connection is open.
    static constexpr const char* kWatchMessage = R"({"action": "phoneswatch", "id": "1234"})";
    // The largest message (and frame) taken: an event is a few hundred bytes.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    // How long messages are counted before their summary lines are written.
    static constexpr int kIgnoredSummaryMs = 10 * 1000;
    // How long one turn of the event loop handles queued messages, and how many at most; the rest
    // wait for the next.
    static constexpr int kHandleTurnMs = 8;
    static constexpr int kMaxHandledPerTurn = 10000;
    // The most the socket reads from the connection at once: the largest frame taken and its head
    // (a frame is handed over whole).
    static constexpr qint64 kReadBufferBytes = kMaxMessageBytes + 16;
    // The memory of the queued messages past which each message read has the oldest handled.
    static constexpr qsizetype kMaxPendingBytes = 8 * 1024 * 1024;

    // wss://api.<domain>/wss/pbx/<token>; under HALIX_API_URL its host and port, with ws for
    // http. Throws std::invalid_argument for a bad domain or setting.
    static QUrl socketUrl(const QString& domain, const QString& token);

    // The latest event of a device key (exact text), if any.
    const QHash<QString, models::DeviceSupervision>& events() const { return m_events; }
    // The state shown for a chip key: Unknown without an event or a status.
    models::DeviceStatus statusOf(const QString& key) const;

    // The device keys whose event changed since the last call ("" after the map was cleared).
    QSet<QString> takeChangedDevices();

    bool isConnected() const;

    // Sets a socket up as the supervision's own: its message and frame limits and read buffer.
    static void setUpSocket(QWebSocket& socket);
    // Queues one incoming text message; the queue is handled on the next turns of the event loop.
    void receive(const QString& message);
    // The messages received and not handled yet.
    qsizetype pendingCount() const { return qsizetype(m_pending.size()); }
    // Handles one incoming text message at once (also used by tests without a socket).
    void handleMessage(const QString& message);

    // The messages ignored since the last line about them.
    qint64 ignoredCount() const { return m_ignored; }

private:
    QCoro::Task<> open();
    void clear();
    void changed();
    bool isSiteDevice(const QString& key);
    void ignore(const QString& message, const QString& reason);
    // Counts a message in `count`; true when it is the first since the summary, to be written.
    bool firstOfAWhile(qint64& count);
    void writeSummaries();
    // Handles queued messages until the queue is empty or the turn's time is spent.
    void handlePending();
    void handleOldest();
    // The connection closed: its lines, then the map cleared.
    void closed();

    state::Container& m_root;
    std::unique_ptr<QWebSocket> m_socket;
    QString m_token; // kept only to take it out of error texts
    QHash<QString, models::DeviceSupervision> m_events;
    QSet<QString> m_changed;
    // The chip keys of the document they were read from.
    QSet<QString> m_siteKeys;
    std::weak_ptr<const models::AccountConfig> m_siteKeysOf;
    qint64 m_ignored = 0;
    qint64 m_kept = 0; // the events kept since their summary
    QTimer m_summaryTimer;
    std::deque<QString> m_pending;
    qsizetype m_pendingBytes = 0;
    QTimer m_pendingTimer;
    bool m_closedWhilePending = false;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<DevicesSupervisionController> devicesSupervisionControllerProvider{
    .name = "devicesSupervisionController",
    .create = [](state::Container& c) { return std::make_unique<DevicesSupervisionController>(c); }};

} // namespace halix
