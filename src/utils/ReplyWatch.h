#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>
#include <utility>

class QNetworkReply;

namespace halix {

// Watches one reply until it finishes: reads its body as it arrives, aborts it when no byte
// moved for the transfer timeout (before the answer head: when no whole head came within it),
// when the whole request outlasts its deadline or when the body passes its cap, or its head
// announces a longer one (an error answer keeps its first kMaxErrorBodyBytes), and afterwards
// tells what went wrong, if anything.
class ReplyWatch : public QObject
{
public:
    ReplyWatch(QNetworkReply* reply, qint64 maxBytes, int timeoutMs, int deadlineMs);

    // Reads what is left; call once the reply finished.
    void finish();

    const QByteArray& body() const { return m_body; }
    // The body, which the watch no longer holds (once the reply finished).
    QByteArray takeBody() { return std::exchange(m_body, {}); }
    // The HTTP status, when an answer head arrived.
    std::optional<int> status() const;
    // Why the transfer failed below HTTP (timeout, size, connection, truncation, refused
    // redirect), or nothing.
    std::optional<QString> transportFailure() const;

private:
    bool isErrorAnswer() const;
    // Refuses an answer whose Content-Length passes the cap, before any byte of it is read.
    void checkAnnouncedSize();
    void take();
    void abortSoon();

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes;
    int m_timeoutMs;
    int m_deadlineMs;
    QTimer m_timer;
    QTimer m_deadline;
    QByteArray m_body;
    bool m_timedOut = false;
    bool m_pastDeadline = false;
    bool m_tooLarge = false;
    bool m_clipped = false;
};

} // namespace halix
