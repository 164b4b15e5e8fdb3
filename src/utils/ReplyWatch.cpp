#include "utils/ReplyWatch.h"

#include "utils/Network.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace halix {

namespace {
// Errors that only restate an HTTP status of 400 or more; the status check reports those.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}
} // namespace

ReplyWatch::ReplyWatch(QNetworkReply* reply, qint64 maxBytes, int timeoutMs, int deadlineMs)
    : m_reply(reply), m_maxBytes(maxBytes), m_timeoutMs(timeoutMs), m_deadlineMs(deadlineMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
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
    if (m_deadlineMs > 0)
        m_deadline.start(m_deadlineMs);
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
    if (!known || announced <= m_maxBytes)
        return;
    m_tooLarge = true;
    abortSoon();
}

void ReplyWatch::take()
{
    if (!m_reply || m_tooLarge || m_clipped || !m_reply->isOpen())
        return;
    const bool errorAnswer = isErrorAnswer();
    const qint64 cap = errorAnswer ? std::min(m_maxBytes, kMaxErrorBodyBytes) : m_maxBytes;
    const qint64 room = cap - m_body.size();
    m_body += m_reply->read(std::max<qint64>(room + 1, 0));
    if (m_body.size() <= cap)
        return;
    m_body.truncate(cap);
    if (errorAnswer)
        m_clipped = true; // the kept part is enough for the console line
    else
        m_tooLarge = true;
    abortSoon();
}

void ReplyWatch::abortSoon()
{
    // Aborting inside one of the reply's own signals upsets it: do it on the next turn.
    QMetaObject::invokeMethod(
        m_reply,
        [reply = m_reply] {
            if (reply && reply->isRunning())
                reply->abort();
        },
        Qt::QueuedConnection);
}

void ReplyWatch::finish()
{
    m_timer.stop();
    m_deadline.stop();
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
