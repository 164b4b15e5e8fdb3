/*
 * Posts a request and turns the answer into signals, one for each event. subscribeToSSE() checks
 * the input, sends it and hands back a subscription; from then on the reply's signals and the
 * timers drive it from the event loop. Bytes are not read where they are announced: onReadyRead()
 * arms a zero timer, whose drain() reads a slice, feeds the parser and emits the events, within
 * limits for each turn. Every ending goes through close(), which clears m_reply, so a null m_reply
 * marks a stream that is over.
 */
#include "utils/SSEClient.h"

#include "utils/Console.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace halix {

namespace {
[[noreturn]] void failToSend(const QString& error)
{
    throw SSEError((QStringLiteral("SSEClient error 3 : ") + error).toStdString());
}

bool isSuccess(const QVariant& status)
{
    // A missing status converts to 0 and counts as no success; 204 passes, 304 does not.
    const int code = status.toInt();
    return code >= 200 && code < 300;
}
} // namespace

std::unique_ptr<SSESubscription> SSEClient::subscribeToSSE(const json::Json& body, const Headers& headers,
                                                           const QString& url, const SSELimits& limits)
{
    Console::write(QStringLiteral("--SUBSCRIBING TO SSE---"));
    // StrictMode makes QUrl reject a malformed address instead of repairing it. The tests below
    // then refuse a valid one that cannot be posted to, such as a relative "/events".
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")) ||
        address.host().isEmpty())
        failToSend(QStringLiteral("invalid address"));
    QByteArray payload;
    // Serialising may throw; turning that into SSEError leaves the caller one exception type for a
    // request that cannot be made.
    try {
        payload = QByteArray::fromStdString(body.dump());
    } catch (const std::exception& e) {
        failToSend(QString::fromUtf8(e.what()));
    }

    QNetworkRequest request(address);
    bool hasContentType = false;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        QString value = it.value();
        // A content type without a charset gets one, to match the UTF-8 payload:
        // "application/json" goes out as "application/json; charset=utf-8".
        if (it.key().compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0) {
            hasContentType = true;
            if (!value.contains(QLatin1String("charset="), Qt::CaseInsensitive))
                value += QStringLiteral("; charset=utf-8");
        }
        request.setRawHeader(it.key().toUtf8(), value.toUtf8());
    }
    if (!hasContentType)
        request.setRawHeader("Content-Type", "text/plain; charset=utf-8");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A redirect is followed only to the same scheme, host and port, so the headers and the body
    // do not go to another server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply* reply = sharedNetworkManager().post(request, payload);
    if (!reply)
        failToSend(QStringLiteral("the request could not be sent"));
    // A POST starts on the next turn, and a limit set before reaches nothing: set it once the
    // request started, before any answer came.
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (reply->isRunning())
                reply->setReadBufferSize(SSESubscription::kReadBufferBytes);
        },
        Qt::QueuedConnection);
    return std::unique_ptr<SSESubscription>(new SSESubscription(reply, limits));
}

SSESubscription::SSESubscription(QNetworkReply* reply, const SSELimits& limits) : m_reply(reply)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, &SSESubscription::onHead);
    connect(reply, &QNetworkReply::readyRead, this, &SSESubscription::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &SSESubscription::onFinished);

    const QString noHead = QStringLiteral("no answer within %1 s").arg(limits.headTimeoutMs / 1000.0);
    armTimer(m_headTimer, limits.headTimeoutMs, QStringLiteral("SSEClient error 2 : ") + noHead, noHead);
    // A large body may take a while to go out: the wait for the head starts again as it moves.
    connect(reply, &QNetworkReply::uploadProgress, this, [this] {
        // Only a running timer is restarted: onHead() stops it for good, and late upload progress
        // must not bring it back.
        if (m_headTimer.isActive())
            m_headTimer.start();
    });
    const QString silent = QStringLiteral("the stream was silent for %1 s").arg(limits.silenceTimeoutMs / 1000.0);
    // Set up without armTimer(), which would start it at once: this wait begins later, in
    // onHead().
    m_silenceTimer.setInterval(limits.silenceTimeoutMs);
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this,
            [this, silent] { fail(QStringLiteral("SSEClient error 1 : ") + silent, silent); });
    const QString tooLong = QStringLiteral("the stream did not end within %1 s").arg(limits.maxDurationMs / 1000.0);
    armTimer(m_durationTimer, limits.maxDurationMs, QStringLiteral("SSEClient error 1 : ") + tooLong, tooLong);
    m_drainTimer.setSingleShot(true);
    m_drainTimer.setInterval(0);
    connect(&m_drainTimer, &QTimer::timeout, this, &SSESubscription::drain);
}

void SSESubscription::armTimer(QTimer& timer, int ms, const QString& consoleLine, const QString& error)
{
    timer.setSingleShot(true);
    // The texts are captured by value, because the timer fires long after the caller's strings are
    // gone.
    connect(&timer, &QTimer::timeout, this, [this, consoleLine, error] { fail(consoleLine, error); });
    timer.start(ms);
}

SSESubscription::~SSESubscription()
{
    cancel();
}

void SSESubscription::cancel()
{
    // close() emits nothing, so cancelling is silent, and cancelling again finds m_reply null and
    // does nothing.
    close();
}

void SSESubscription::failWith(const QString& error)
{
    if (m_reply)
        fail(QStringLiteral("SSEClient error 1 : ") + error, error);
}

void SSESubscription::pause()
{
    if (!m_reply || m_paused)
        return;
    // A drain() that is emitting events sees this flag when the listener returns and leaves the
    // rest in m_pendingEvents.
    m_paused = true;
    m_silenceTimer.stop();
}

void SSESubscription::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    if (!m_reply)
        return;
    m_silenceTimer.start();
    // Goes through the timer instead of calling drain(), so that a listener resuming from inside
    // an event does not enter drain() a second time.
    m_drainTimer.start();
}

void SSESubscription::close()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    m_headTimer.stop();
    m_silenceTimer.stop();
    m_durationTimer.stop();
    m_drainTimer.stop();
    // The stream may end in the middle of an event, whose held line with an unknown field would
    // otherwise not be written.
    m_parser.flush();
    if (const qint64 more = m_parser.moreUnknownLines(); more > 0)
        Console::write(QStringLiteral("SSEClient error 0 : %1 more lines with an unknown field ignored").arg(more));
    // abort() makes the reply emit finished, which must not come back here. The call queued below
    // captures only the reply, so it still works when the subscription is destroyed first.
    reply->disconnect(this);
    // Aborting from inside one of the reply's own signals upsets it: do it on the next turn.
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (reply->isRunning())
                reply->abort();
            reply->deleteLater();
        },
        Qt::QueuedConnection);
}

qint64 SSESubscription::bufferedBytes() const
{
    qint64 bytes = m_reply ? m_reply->bytesAvailable() : 0;
    // Characters count at two bytes each, as QString stores them: 1000 characters held by the
    // parser add 2000.
    bytes += qint64(m_parser.bufferedChars()) * qint64(sizeof(QChar));
    for (const SSEModel& pending : m_pendingEvents)
        bytes += qint64(pending.data.size()) * qint64(sizeof(QChar));
    return bytes;
}

bool SSESubscription::onHead()
{
    if (m_headSeen || !m_reply)
        return true;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status the answer is still true, so that a reply which failed before any head goes
    // on to completeFinish().
    if (!status.isValid())
        return true;
    m_headSeen = true;
    m_headTimer.stop();
    m_silenceTimer.start();
    if (!isSuccess(status)) {
        const QString error = QStringLiteral("HTTP ") + QString::number(status.toInt()) + QLatin1Char(' ') +
                              m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(QStringLiteral("SSEClient error 1 : ") + error, error);
        return true;
    }
    // A listener may destroy the subscription inside the signal, so only this local pointer may be
    // touched afterwards.
    QPointer<SSESubscription> self(this);
    Q_EMIT opened();
    return !self.isNull();
}

void SSESubscription::onReadyRead()
{
    // m_reply is tested again because onHead() closes the stream on a status outside 2xx, and a
    // listener of opened may cancel it.
    if (!onHead() || !m_reply)
        return;
    // Read from the drain's timer only, once a turn however often bytes arrive in it.
    if (!m_drainTimer.isActive())
        m_drainTimer.start();
}

void SSESubscription::drain()
{
    if (!m_reply || m_paused)
        return;
    QPointer<SSESubscription> self(this);
    QElapsedTimer turn;
    turn.start();
    int slices = 0;
    int events = 0;
    for (;;) {
        // Parsed events go out before the next slice is read, so the list is empty whenever feed()
        // refills it. If a slice holds 40 events and time allows, they go out as 16, 16 and 8 over
        // three turns.
        while (!m_pendingEvents.isEmpty()) {
            if (turn.elapsed() >= kReadTurnMs || events == kEventsPerTurn) {
                m_drainTimer.start(); // the rest on the next turn: timers and the window run between
                return;
            }
            // Taken off the list before the signal, so that an event during which the listener
            // pauses is not delivered again after resume().
            const SSEModel next = m_pendingEvents.takeFirst();
            ++events;
            Q_EMIT event(next);
            if (!self || !m_reply || m_paused)
                return; // cancelled or held by a listener
        }
        if (m_reply->bytesAvailable() <= 0)
            break;
        if (turn.elapsed() >= kReadTurnMs || slices == kReadSlicesPerTurn) {
            m_drainTimer.start();
            return;
        }
        ++slices;
        m_silenceTimer.start();
        const QByteArray bytes = m_reply->read(kReadSliceBytes);
        m_bodyBytes += bytes.size();
        m_pendingEvents = m_parser.feed(bytes);
        if (m_parser.malformed() || m_parser.overflowed()) {
            const QString error = m_parser.failure();
            fail(QStringLiteral("SSEClient error 1 : ") + error, error);
            return;
        }
    }
    // The time spent on what came is not silence.
    m_silenceTimer.start();
    if (m_finishedWhilePaused) {
        // Cleared before the call, since onFinished() may enter drain() once more; that call finds
        // nothing left to read and completes the finish. The return keeps this outer call away
        // from a subscription a listener may have destroyed.
        m_finishedWhilePaused = false;
        onFinished(); // after what was read before the answer ended
        return;
    }
    if (m_finishPending)
        completeFinish();
}

void SSESubscription::onFinished()
{
    if (!m_reply)
        return;
    if (m_paused) {
        m_finishedWhilePaused = true; // the events read before come first
        return;
    }
    if (!onHead() || !m_reply)
        return;
    // What is still buffered is read first, in turns, however the answer ended.
    m_finishPending = true;
    // When the timer is already set, the drain() it brings completes the finish instead.
    if (!m_drainTimer.isActive())
        drain();
}

void SSESubscription::completeFinish()
{
    // Needs m_reply set and its buffer read empty, as drain() leaves them. The number in the
    // console line tells whether the head had come (1) or not (2).
    if (m_reply->error() != QNetworkReply::NoError) {
        const QString error = m_reply->errorString();
        fail(QString::fromLatin1(m_headSeen ? "SSEClient error 1 : " : "SSEClient error 2 : ") + error, error);
        return;
    }
    // The network layer may end an answer cut short of its declared length without an error.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // With a declared length of 500 and 320 bytes read, the answer was cut short; an answer that
    // declares no length skips this test.
    if (length.isValid() && m_bodyBytes < length.toLongLong()) {
        const QString error = QStringLiteral("the answer broke off");
        fail(QStringLiteral("SSEClient error 1 : ") + error, error);
        return;
    }
    close();
    Q_EMIT finished();
}

void SSESubscription::fail(const QString& consoleLine, const QString& error)
{
    Console::write(consoleLine);
    // Closed before the signal, so that a listener finds isActive() false and may destroy the
    // subscription: nothing here touches it after the emit.
    close();
    Q_EMIT failed(error);
}

} // namespace halix
