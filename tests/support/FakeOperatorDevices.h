#pragma once

#include <QPointer>
#include <QStringList>
#include <QWebSocket>

namespace halix::test {

class FakeOperator;

// The supervision websockets opened on a server: the live sockets and every text they received.
struct FakeSupervision
{
    QList<QPointer<QWebSocket>> sockets;
    QStringList received;
    // Sent on each socket after the answer to its watch message.
    QStringList flood;
    // Sends `message` on every open socket.
    void push(const QString& message);
    // Closes every open socket.
    void closeAll();
    int openCount() const;
};

// The supervision state of `server` (made on first use, dropped with the server).
FakeSupervision& supervisionOf(FakeOperator& server);

} // namespace halix::test
