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
// announces a longer one (an error answer keeps its first kMaxErrorBodyBytes), or when the body
// of an answer that must open with a bracket does not (see kOpeningBytes), and afterwards tells
// what went wrong, if anything. A refused body is let go of at once.
class ReplyWatch : public QObject
{
public:
    // An answer that must open with `opening` ('[' or '{'; 0: any) and whose first kOpeningBytes
    // hold none, past white space and a byte order mark, is refused without waiting for the rest.
    static constexpr qint64 kOpeningBytes = 4096;

    ReplyWatch(QNetworkReply* reply, qint64 maxBytes, int timeoutMs, int deadlineMs, char opening = 0);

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
    // Refuses the body read so far when it shows that it does not open with m_opening.
    void checkOpening();
    // Lets go of the body and stops the transfer.
    void refuse();
    void abortSoon();

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes;
    int m_timeoutMs;
    int m_deadlineMs;
    char m_opening;
    QTimer m_timer;
    QTimer m_deadline;
    QByteArray m_body;
    bool m_timedOut = false;
    bool m_pastDeadline = false;
    bool m_tooLarge = false;
    bool m_clipped = false;
    bool m_opened = false;     // the body opened with m_opening
    bool m_notOpening = false; // refused: it opened with something else
};

} // namespace halix
