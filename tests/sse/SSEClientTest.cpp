/*
 * Runs real subscriptions against a scripted loopback server and checks what they report: events,
 * a regular end, or a failure with its console line. A test fills in the server's head and chunks,
 * subscribes to its url() and then spins the event loop until the outcome it waits for is there.
 * Server handlers, reply signals and assertions take turns on that one loop, so handlers connected
 * right after subscribing miss nothing.
 */
#include "utils/SSEClient.h"
#include "support/ConsoleCapture.h"
#include "utils/Network.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace halix {
namespace {

// A loopback HTTP server that answers one request with a scripted head and body chunks. Once it
// follows the client's answer, it sends a chunk only after the client has read the one before,
// so that every chunk reaches the client on its own.
class StreamServer
{
public:
    // Without a Content-Length, the body ends where the connection closes, so closing after the
    // last chunk is a regular end of the answer.
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n";
    QList<QByteArray> chunks;
    // False keeps the connection open after the last chunk, so that only the client can end the
    // stream.
    bool closeAtEnd = true;
    QByteArray request;
    // Set when the socket disconnects, whichever side closed it: the client in the cancel test,
    // the server itself in the held stream.
    bool peerClosed = false;
    int clientReads = 0; // reads of the answer's body by the client

    StreamServer()
    {
        // No port is given, so the system picks a free one and url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            m_socket = m_server.nextPendingConnection();
            QObject::connect(m_socket, &QTcpSocket::readyRead, [this] { onRequestBytes(); });
            QObject::connect(m_socket, &QTcpSocket::disconnected, [this] { peerClosed = true; });
        });
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/assistant/stream?x=1").arg(m_server.serverPort());
    }
    bool requestComplete() const { return m_answered; }

    // Paces the chunks by the client's reads of its answer to url(), which must be running.
    void followClient()
    {
        for (QNetworkReply* reply : sharedNetworkManager().findChildren<QNetworkReply*>()) {
            // The manager is shared, so it may still hold replies of earlier cases. The port in
            // url() and the running state single out this one.
            if (reply->url() != QUrl(url()) || !reply->isRunning())
                continue;
            // Connected after the subscription's own handler: the bytes are read by now.
            QObject::connect(reply, &QNetworkReply::readyRead, &m_server, [this] {
                ++clientReads;
                // One chunk can raise readyRead more than once. Only the first read after a chunk
                // asks for the next; later ones are just counted.
                if (!m_waitingForRead)
                    return;
                m_waitingForRead = false;
                // Sent from a later turn of the loop, so that no write happens inside the client's
                // own readyRead.
                QTimer::singleShot(0, &m_server, [this] { sendNextChunk(); });
            });
            m_following = true;
            return;
        }
        ADD_FAILURE() << "no running answer to " << url().toStdString();
    }

    // Sends one more chunk after the scripted ones (for streams kept open).
    void send(const QByteArray& bytes)
    {
        m_socket->write(bytes);
        m_socket->flush();
    }

private:
    void onRequestBytes()
    {
        // The request can arrive in pieces, so it is gathered and looked at again on each read.
        // Nothing is answered until head and body are both complete.
        request += m_socket->readAll();
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0 || m_answered)
            return;
        const QByteArray lower = request.left(end).toLower();
        const qsizetype at = lower.indexOf("content-length:");
        // 15 is the length of "content-length:", and the number runs up to the next CR. For the
        // last header that CR was cut off with the blank line: indexOf() gives -1, the length
        // turns negative and mid() takes the rest.
        const int length = at < 0 ? 0 : lower.mid(at + 15, lower.indexOf('\r', at) - at - 15).trimmed().toInt();
        // The 4 is the blank line's CR LF CR LF. With the head ending at 200 and a body of 2
        // bytes, the answer waits for 206 bytes.
        if (request.size() < end + 4 + length)
            return;
        m_answered = true;
        // Turns off the delay that gathers small writes, which could join chunks on the way.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket->write(head);
        m_socket->flush();
        sendNextChunk();
    }

    // The next chunk, or the end of the answer once all were read. Unfollowed, the chunks go
    // out back to back.
    void sendNextChunk()
    {
        if (!m_socket)
            return;
        if (m_next >= chunks.size()) {
            if (closeAtEnd)
                m_socket->disconnectFromHost();
            return;
        }
        m_socket->write(chunks.at(m_next++));
        m_socket->flush();
        // Followed, the next call comes from the client's read, and so does the closing after the
        // last chunk. Otherwise the method calls itself until the chunks run out.
        if (m_following)
            m_waitingForRead = true;
        else
            sendNextChunk();
    }

    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    bool m_answered = false;
    bool m_following = false;
    bool m_waitingForRead = false;
    qsizetype m_next = 0;
};

// What a subscription reported.
struct Outcome
{
    QStringList events;
    // A count, not a flag, so that a second finish would show.
    int finished = 0;
    QStringList failures;

    // The handlers write into this object and have no context that ends them, so an Outcome must
    // outlive its subscription. The tests declare it first, which destroys it last.
    void watch(SSESubscription& subscription)
    {
        QObject::connect(&subscription, &SSESubscription::event, [this](const SSEModel& e) { events << e.data; });
        QObject::connect(&subscription, &SSESubscription::finished, [this] { ++finished; });
        QObject::connect(&subscription, &SSESubscription::failed, [this](const QString& e) { failures << e; });
    }
    bool ended() const { return finished > 0 || !failures.isEmpty(); }
};

const Headers kHeaders{{"Authorization", "Bearer tok"}, {"Accept", "text/event-stream"}};

// Posts `body` to `server`, whose chunks then follow the client's reads, watched by `outcome`.
std::unique_ptr<SSESubscription> subscribe(StreamServer& server, Outcome& outcome,
                                           const json::Json& body = json::Json::object())
{
    auto subscription = SSEClient::subscribeToSSE(body, kHeaders, server.url());
    // Must follow the subscribe call at once: the reply has to be running, and the client's own
    // read handler has to be connected before the server's.
    server.followClient();
    outcome.watch(*subscription);
    return subscription;
}

// The first cut parts a CR from its LF. Taken as two line ends, they would deliver the first event
// early and add an empty one. The second cut falls inside the two bytes of "é". The last data line
// has no empty line after it, so it never becomes an event.
TEST(SSEClient, PostsTheBodyAndDeliversEventsAsTheyArrive)
{
    StreamServer server;
    // A CR LF and a multi-byte character cut across chunks.
    server.chunks = {"data: {\"step\":1}\r", "\n\r\ndata: caf\xc3", "\xa9\n", ": ping\n\ndata: unfinished\n"};
    test::ConsoleCapture console;
    Outcome outcome;
    json::Json body = {{"question", "créer"}, {"n", 2}};
    auto subscription = subscribe(server, outcome, body);
    ASSERT_TRUE(test::waitUntil([&] { return outcome.ended(); }));

    // At least one read for each of the three chunks; fewer would mean that chunks arrived joined
    // and the cuts went untested.
    EXPECT_GE(server.clientReads, server.chunks.size()) << "chunks were read together";
    EXPECT_EQ(outcome.events, (QStringList{" {\"step\":1}\n", QStringLiteral(" café\n")}));
    EXPECT_EQ(outcome.finished, 1);
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_FALSE(subscription->isActive());
    EXPECT_EQ(console.lines(), QStringList{"--SUBSCRIBING TO SSE---"});

    const QByteArray request = server.request;
    EXPECT_TRUE(request.startsWith("POST /assistant/stream?x=1 HTTP/1.1\r\n")) << request.constData();
    const QByteArray lower = request.toLower();
    EXPECT_TRUE(lower.contains("\r\nauthorization: bearer tok\r\n"));
    EXPECT_TRUE(lower.contains("\r\naccept: text/event-stream\r\n"));
    EXPECT_TRUE(lower.contains("\r\ncontent-type: text/plain; charset=utf-8\r\n"));
    EXPECT_TRUE(request.endsWith("\r\n\r\n" + QByteArray::fromStdString(body.dump()))) << request.constData();
}

// The body would parse as a valid event, so an empty event list shows that the status alone
// decided.
TEST(SSEClient, ErrorStatusFailsWithoutReadingEvents)
{
    StreamServer server;
    server.head = "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n";
    server.chunks = {"data: not an event\n\n"};
    test::ConsoleCapture console;
    Outcome outcome;
    auto subscription = subscribe(server, outcome);
    ASSERT_TRUE(test::waitUntil([&] { return outcome.ended(); }));
    // One more round of the loop, so that an event or finish coming after the failure would still
    // be caught.
    test::processEvents();
    EXPECT_TRUE(outcome.events.isEmpty());
    EXPECT_EQ(outcome.finished, 0);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_TRUE(outcome.failures.first().contains(QLatin1String("500")));
    EXPECT_TRUE(console.contains(QStringLiteral("SSEClient error 1 : HTTP 500")));
}

TEST(SSEClient, RefusedConnectionFails)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString url = QStringLiteral("http://127.0.0.1:%1/stream").arg(closed.serverPort());
    // The port was free a moment ago and now has no listener, so connecting to it is refused.
    closed.close();
    test::ConsoleCapture console;
    Outcome outcome;
    auto subscription = SSEClient::subscribeToSSE(json::Json::object(), kHeaders, url);
    outcome.watch(*subscription);
    ASSERT_TRUE(test::waitUntil([&] { return outcome.ended(); }));
    EXPECT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.finished, 0);
    EXPECT_TRUE(console.contains(QStringLiteral("SSEClient error 2 : ")));
}

// The head promises 500 bytes, but the server closes after the 9 of "data: a\n\n". The event
// already complete is still delivered, and the early close is then a failure, not a finish.
TEST(SSEClient, StreamBrokenAfterTheHeadFails)
{
    StreamServer server;
    server.head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nContent-Length: 500\r\n\r\n";
    server.chunks = {"data: a\n\n"};
    test::ConsoleCapture console;
    Outcome outcome;
    auto subscription = subscribe(server, outcome);
    ASSERT_TRUE(test::waitUntil([&] { return outcome.ended(); }));
    EXPECT_EQ(outcome.events, QStringList{" a\n"});
    EXPECT_EQ(outcome.failures.size(), 1);
    EXPECT_TRUE(console.contains(QStringLiteral("SSEClient error 1 : ")));
}

// Cancelling closes the connection, which the server sees, yet reports neither a finish nor a
// failure. That is why this test waits on peerClosed and not on ended().
TEST(SSEClient, CancelStopsTheStream)
{
    StreamServer server;
    server.closeAtEnd = false;
    server.chunks = {"data: first\n\n"};
    Outcome outcome;
    auto subscription = subscribe(server, outcome);
    ASSERT_TRUE(test::waitUntil([&] { return outcome.events.size() == 1; }));
    subscription->cancel();
    EXPECT_FALSE(subscription->isActive());
    ASSERT_TRUE(test::waitUntil([&] { return server.peerClosed; }));
    test::processEvents();
    EXPECT_EQ(outcome.events, QStringList{" first\n"});
    EXPECT_EQ(outcome.finished, 0);
    EXPECT_TRUE(outcome.failures.isEmpty());
}

// A listener holds the stream on its first event: the events after it, and the end of the answer
// however it ends, wait until it goes on, then come in order.
TEST(SSEClient, HeldStreamDeliversNothingUntilItGoesOn)
{
    struct Case
    {
        const char* name;
        QByteArray head;
        bool fails;
    };
    const Case cases[] = {
        {"ended", "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n", false},
        {"broken off", "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nContent-Length: 500\r\n\r\n", true},
    };
    for (const Case& c : cases) {
        StreamServer server;
        server.head = c.head;
        // All three events travel in one chunk, so b and c arrive along with the a that the
        // listener pauses on.
        server.chunks = {"data: a\n\ndata: b\n\ndata: c\n\n"};
        test::ConsoleCapture console;
        Outcome outcome;
        // The subscribe() helper is left out so that the server does not wait for reads: it sends
        // its chunk and closes at once.
        auto subscription = SSEClient::subscribeToSSE(json::Json::object(), kHeaders, server.url());
        // The reply may be deleted while the test waits; the guarded pointer then turns null,
        // which the wait below takes as finished.
        QPointer<QNetworkReply> reply;
        for (QNetworkReply* running : sharedNetworkManager().findChildren<QNetworkReply*>())
            if (running->url() == QUrl(server.url()) && running->isRunning())
                reply = running;
        ASSERT_TRUE(reply) << c.name;
        // Has to be connected before the pausing listener, which counts the events recorded so
        // far. The other way round it would see 0 on a, pause only on b, and two events would get
        // through.
        outcome.watch(*subscription);
        QObject::connect(subscription.get(), &SSESubscription::event, [&] {
            if (outcome.events.size() == 1)
                subscription->pause();
        });
        // Both ends of the connection must be done first; otherwise the end of the answer might
        // just not have arrived yet, and the hold would prove nothing.
        ASSERT_TRUE(test::waitUntil([&] { return server.peerClosed && (!reply || reply->isFinished()); })) << c.name;
        test::processEvents();
        EXPECT_EQ(outcome.events, QStringList{" a\n"}) << c.name;
        EXPECT_FALSE(outcome.ended()) << c.name;
        EXPECT_TRUE(subscription->isActive()) << c.name;

        subscription->resume();
        ASSERT_TRUE(test::waitUntil([&] { return outcome.ended(); })) << c.name;
        EXPECT_EQ(outcome.events, (QStringList{" a\n", " b\n", " c\n"})) << c.name;
        EXPECT_EQ(outcome.failures.size(), c.fails ? 1 : 0) << c.name;
        EXPECT_EQ(outcome.finished, c.fails ? 0 : 1) << c.name;
    }
}

// Such requests are refused by an exception from the call itself, before there is a subscription
// that could emit failed. The URLs include one with a scheme other than HTTP and one without a
// host.
TEST(SSEClient, RequestThatCannotBeMadeThrows)
{
    for (const char* url : {"", "not a url", "ftp://example.com/x", "http://"}) {
        try {
            SSEClient::subscribeToSSE(json::Json::object(), kHeaders, QString::fromLatin1(url));
            // Reached only if nothing was thrown. It records the URL and lets the loop try the
            // others.
            ADD_FAILURE() << url;
        } catch (const SSEError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QLatin1String("SSEClient error 3 : "))) << url;
        }
    }
}

} // namespace
} // namespace halix
