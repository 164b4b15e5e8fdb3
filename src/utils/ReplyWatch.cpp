/*
 * Follows one network reply as it arrives, gathers its body, and ends it early when it stalls,
 * outlasts its deadline, grows too large or does not begin with the wanted character. The
 * constructor ties the reply's signals to two timers and to take(), which moves the arrived bytes
 * into m_body. Each cause sets its own flag before the abort, and transportFailure() reads these
 * flags before the reply's error, since the abort leaves a cancel error there. finish() collects
 * what is still unread, so body and flags are complete only after it.
 */
#include "utils/ReplyWatch.h"

#include "utils/Network.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <string_view>

namespace halix {

namespace {
// Errors that only restate an HTTP status of 400 or more; the status check reports those.
bool isStatusError(QNetworkReply::NetworkError error)
{
    // These are Qt's error numbers, not HTTP codes: a 404 is reported as 203 and a 500 as 401.
    const int code = int(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}
} // namespace

ReplyWatch::ReplyWatch(QNetworkReply* reply, qint64 maxBytes, int timeoutMs, int deadlineMs, char opening)
    : m_reply(reply), m_maxBytes(maxBytes), m_timeoutMs(timeoutMs), m_deadlineMs(deadlineMs), m_opening(opening)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Set before the abort, which emits finished() at once. Whichever timer fires first keeps
        // the blame, as each checks the other's flag.
        m_timedOut = !m_pastDeadline;
        if (m_reply && m_reply->isRunning())
            m_reply->abort();
    });
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_pastDeadline = !m_timedOut;
        if (m_reply && m_reply->isRunning())
            m_reply->abort();
    });
    // Started once and not restarted by progress, unlike m_timer, so it also ends a transfer that
    // keeps trickling. Zero or less means no deadline.
    if (m_deadlineMs > 0)
        m_deadline.start(m_deadlineMs);
    // Each sign of progress starts the idle time afresh: with 30000 ms, a transfer may last
    // minutes as long as no single gap reaches 30 seconds.
    auto moved = [this] {
        if (m_timeoutMs > 0 && !m_timedOut && !m_pastDeadline)
            m_timer.start(m_timeoutMs);
    };
    connect(reply, &QNetworkReply::readyRead, this, [this, moved] {
        moved();
        take();
    });
    connect(reply, &QNetworkReply::uploadProgress, this, moved);
    connect(reply, &QNetworkReply::metaDataChanged, this, moved);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::checkAnnouncedSize);
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    connect(reply, &QNetworkReply::finished, &m_deadline, &QTimer::stop);
    moved();
}

std::optional<int> ReplyWatch::status() const
{
    // Before an answer head has come, or when the connection failed, there is no status at all.
    if (!m_reply)
        return std::nullopt;
    const QVariant value = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!value.isValid())
        return std::nullopt;
    return value.toInt();
}

bool ReplyWatch::isErrorAnswer() const
{
    const auto code = status();
    return code && *code >= 400;
}

void ReplyWatch::checkAnnouncedSize()
{
    if (!m_reply || m_tooLarge || isErrorAnswer())
        return;
    bool known = false;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // An answer without a length passes here and is measured by take() as its bytes come.
    if (!known || announced <= m_maxBytes)
        return;
    m_tooLarge = true;
    refuse();
}

void ReplyWatch::take()
{
    if (!m_reply || m_tooLarge || m_clipped || m_notOpening || !m_reply->isOpen())
        return;
    const bool errorAnswer = isErrorAnswer();
    const qint64 cap = errorAnswer ? std::min(m_maxBytes, kMaxErrorBodyBytes) : m_maxBytes;
    const qint64 room = cap - m_body.size();
    // Asks for one byte beyond the room left, to tell a full body from one too long: with a cap of
    // 10 and 8 bytes held, it reads up to 3, and 11 held bytes show the excess.
    m_body += m_reply->read(std::max<qint64>(room + 1, 0));
    if (m_body.size() <= cap) {
        if (!errorAnswer)
            checkOpening();
        return;
    }
    if (errorAnswer) {
        m_body.truncate(cap);
        m_clipped = true; // the kept part is enough for the console line
        abortSoon();
        return;
    }
    m_tooLarge = true;
    refuse();
}

void ReplyWatch::checkOpening()
{
    if (m_opening == 0 || m_opened)
        return;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Only a bounded start is examined, as this runs again for each arrival until the opening is
    // settled.
    std::string_view head(m_body.constData(), std::size_t(std::min(m_body.size(), kOpeningBytes)));
    if (kByteOrderMark.starts_with(head))
        return; // nothing yet, or a mark that may go on
    if (head.starts_with(kByteOrderMark))
        head.remove_prefix(kByteOrderMark.size());
    const std::size_t first = head.find_first_not_of(" \t\n\r");
    if (first != std::string_view::npos && head[first] == m_opening) {
        m_opened = true;
        return;
    }
    // White space that fills the whole examined start is refused, even if the wanted character
    // would follow.
    if (first == std::string_view::npos && m_body.size() < kOpeningBytes)
        return; // white space so far
    m_notOpening = true;
    refuse();
}

void ReplyWatch::refuse()
{
    // Drops the bytes already held. The caller has set its flag by now, so take() adds no more.
    m_body = QByteArray();
    abortSoon();
}

void ReplyWatch::abortSoon()
{
    // Aborting inside one of the reply's own signals upsets it: do it on the next turn.
    QMetaObject::invokeMethod(
        m_reply,
        [reply = m_reply] {
            // The reply may have ended by itself by then. The lambda holds the reply and not the
            // watch, which may be gone.
            if (reply && reply->isRunning())
                reply->abort();
        },
        Qt::QueuedConnection);
}

void ReplyWatch::finish()
{
    m_timer.stop();
    m_deadline.stop();
    // Picks up bytes that no readyRead has delivered. This can still set a flag, for instance for
    // a body that is too large.
    take();
}

std::optional<QString> ReplyWatch::transportFailure() const
{
    // Qt tells nothing while a head arrives, so before a whole head it cannot say no byte moved.
    if (m_timedOut && !status())
        return QStringLiteral("no whole answer head within %1 ms: the transfer timed out").arg(m_timeoutMs);
    if (m_timedOut)
        return QStringLiteral("no data moved for %1 ms: the transfer timed out").arg(m_timeoutMs);
    if (m_pastDeadline)
        return QStringLiteral("the request did not end within %1 ms: the transfer timed out").arg(m_deadlineMs);
    if (m_tooLarge)
        return answerTooLarge(m_maxBytes);
    if (m_notOpening)
        return m_opening == '[' ? QStringLiteral("expected an array") : QStringLiteral("expected an object");
    // A clipped error body was cut off on purpose, so the cancel error from that abort is not a
    // failure to report.
    if (m_clipped || !m_reply)
        return std::nullopt;
    const auto error = m_reply->error();
    if (error == QNetworkReply::NoError)
        return std::nullopt;
    const auto code = status();
    if (code && *code >= 400 && isStatusError(error))
        return std::nullopt;
    if (code && *code >= 400)
        return std::nullopt; // the status check reports it, with the part of the body that came
    return m_reply->errorString();
}

} // namespace halix
