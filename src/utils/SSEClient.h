#pragma once

#include "models/json/Json.h"
#include "utils/Network.h"
#include "utils/SSEParser.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace halix {

// The request of an event stream could not be made ("SSEClient error 3 : ...").
class SSEError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How long a stream may wait. The server sends its head at once and then an event or a
// comment at least every few seconds while it works, and a proposal takes minutes at most.
struct SSELimits
{
    static constexpr int kHeadTimeoutMs = 60 * 1000;
    static constexpr int kSilenceTimeoutMs = 120 * 1000;
    static constexpr int kMaxDurationMs = 15 * 60 * 1000;

    // From the request until the answer's head, restarted while the body goes out.
    int headTimeoutMs = kHeadTimeoutMs;
    // Between two reads of the answer.
    int silenceTimeoutMs = kSilenceTimeoutMs;
    // The whole stream.
    int maxDurationMs = kMaxDurationMs;
};

// One event stream. Signals come on the interface thread, never from inside
// subscribeToSSE. After `finished` or `failed` nothing more comes; after `cancel` nothing
// at all. Destroying it cancels the stream.
class SSESubscription : public QObject
{
    Q_OBJECT
public:
    // The most read and parsed at once.
    static constexpr qint64 kReadSliceBytes = 16 * 1024;
    // The most the network layer holds for the stream before it stops reading from the
    // connection until the stream read some: a fast peer then waits for the listener.
    static constexpr qint64 kReadBufferBytes = 4 * kReadSliceBytes;
    // How long one turn of the event loop reads before it lets other work run; the rest is
    // read on the next turn.
    static constexpr int kReadTurnMs = 20;
    // The most one turn reads, and the most events it delivers, however fast it goes.
    static constexpr int kReadSlicesPerTurn = 2;
    static constexpr int kEventsPerTurn = 16;

    ~SSESubscription() override;

    // Stops reading and closes the connection.
    void cancel();
    // Ends the stream with `failed(error)`, for a listener that finds its events unusable.
    void failWith(const QString& error);
    // Holds the stream while a listener works on an event elsewhere: nothing is delivered,
    // read or ended until resume(), and the network layer stops reading from the connection
    // once its buffer is full. The time held is not silence.
    void pause();
    // Goes on from the next turn with what was held.
    void resume();
    bool isActive() const { return m_reply != nullptr; }
    // The characters the parser holds (the line and the event being read).
    qsizetype bufferedChars() const { return m_parser.bufferedChars(); }
    // The bytes held for the stream: received and not read yet, the parser's characters, and
    // the events parsed and not delivered yet.
    qint64 bufferedBytes() const;
    // The bytes of the answer's body read so far.
    qint64 bodyBytes() const { return m_bodyBytes; }

Q_SIGNALS:
    // The answer's head came with a 2xx status; events may follow.
    void opened();
    void event(const halix::SSEModel& event);
    // The server ended the answer (an event without its closing empty line is dropped).
    void finished();
    // The connection failed, the answer broke off, its status was outside 2xx (its body
    // is not read as events), it was not valid UTF-8, a line or an event passed its cap
    // (SSEParser), or a wait passed its limit (SSELimits).
    void failed(const QString& error);

private:
    friend class SSEClient;
    SSESubscription(QNetworkReply* reply, const SSELimits& limits);

    // False when a listener of `opened` destroyed the subscription.
    bool onHead();
    void onReadyRead();
    // Reads and parses for up to kReadTurnMs, kReadSlicesPerTurn slices and kEventsPerTurn
    // events, then goes on at the next turn.
    void drain();
    void onFinished();
    void completeFinish();
    void fail(const QString& consoleLine, const QString& error);
    void close();

    void armTimer(QTimer& timer, int ms, const QString& consoleLine, const QString& error);

    QPointer<QNetworkReply> m_reply;
    SSEParser m_parser;
    QTimer m_headTimer;
    QTimer m_silenceTimer;
    QTimer m_durationTimer;
    QTimer m_drainTimer;
    // Events parsed and not yet delivered.
    QList<SSEModel> m_pendingEvents;
    bool m_headSeen = false;
    bool m_finishPending = false;
    bool m_paused = false;
    // The answer ended while the stream was held.
    bool m_finishedWhilePaused = false;
    qint64 m_bodyBytes = 0;
};

class SSEClient
{
public:
    // POSTs `body` (JSON text, UTF-8) with `headers` to the full address `url` and reads
    // the answer as an event stream. Without a content type the body goes out as
    // "text/plain; charset=utf-8". Throws SSEError when the request cannot be made.
    static std::unique_ptr<SSESubscription> subscribeToSSE(const json::Json& body, const Headers& headers,
                                                           const QString& url, const SSELimits& limits = {});
};

} // namespace halix
