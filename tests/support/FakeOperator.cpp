/*
 * Runs a local HTTP and websocket server that answers the application under test from fixtures,
 * registered routes and scripted answers. Each accepted socket gets a Connection, which reads one
 * request at a time, has dispatch() choose the answer and sends it whole or in chunks. Dispatch
 * records the request, then looks for a script, and calls the route's handler only when no script
 * gives an answer. Websocket upgrades leave their Connection for a QWebSocketServer and come back
 * through onWebSocket(). Everything runs on the event loop, so a test has to let the loop turn for
 * answers to go out.
 */
#include "support/FakeOperator.h"

#include "support/ConsoleCapture.h"
#include "support/FakeOperatorLogo.h"
#include "support/FakeOperatorRoutes.h"
#include "support/FakeOperatorSample.h"
#include "support/Fixtures.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <stdexcept>

namespace halix::test {

namespace {

// Limits how much is buffered while the blank line that ends the headers has not come, and how
// much is peeked at for a websocket handshake.
constexpr qsizetype kMaxHeadSize = 64 * 1024;
constexpr int kDefaultAccessMinutes = 60;
constexpr int kRefreshDays = 30;
// A script delay that holds the answer until releaseHeld().
constexpr int kHeld = -1;

// The order counts: dispatch() takes the first route that fits, so of two patterns matching the
// same path and method the one registered earlier wins.
void registerAllRoutes(FakeOperator& server, const QString& fixturesDir)
{
    registerAccountRoutes(server);
    registerCompanyRoutes(server);
    registerSiteRoutes(server);
    registerReleaseRoutes(server);
    registerInstallerRoutes(server);
    registerMusicRoutes(server);
    registerVelmiraRoutes(server);
    registerInseeRoutes(server);
    registerDeviceRoutes(server);
    registerContactRoutes(server);
    registerCallLogRoutes(server);
    registerTreeRoutes(server, fixturesDir);
    registerLogoRoutes(server);
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Splits a raw path at "/" and decodes each segment, so that an encoded "/" stays inside its segment.
QStringList pathSegments(const QByteArray& rawPath)
{
    // Splitting comes before decoding: "/a%2Fb/c" gives "", "a/b" and "c". The leading slash
    // yields an empty first segment, as it does in the patterns given to route(), so both sides
    // line up.
    QStringList segments;
    for (const QByteArray& part : rawPath.split('/'))
        segments.append(QUrl::fromPercentEncoding(part));
    return segments;
}

// Reads a request line and its headers; none when they are malformed.
std::optional<FakeRequest> parseHead(const QByteArray& head, bool* http10)
{
    // The caller cuts the head before its blank line, so an empty line here is an error and fails
    // the colon check below.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return std::nullopt;
    FakeRequest request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    *http10 = requestLine[2] == "HTTP/1.0";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or with nothing before it, makes the whole head malformed;
        // processNext() then answers 400.
        if (colon <= 0)
            return std::nullopt;
        request.headers.append(std::pair<QByteArray, QByteArray>(line.left(colon), line.mid(colon + 1).trimmed()));
    }
    const qsizetype question = request.target.indexOf('?');
    const QByteArray rawPath = question < 0 ? request.target : request.target.left(question);
    request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);
    // Decoded as a whole, for scripts and for lookups by tests. Routes are matched on the segments
    // of the raw target instead, since "/a%2Fb" and "/a/b" look the same here.
    request.path = QUrl::fromPercentEncoding(rawPath);
    return request;
}

QString randomToken()
{
    QByteArray bytes(24, Qt::Uninitialized);
    // Fills the 24 bytes as six 32-bit numbers, which leaves none uninitialized; the token is then
    // 48 hexadecimal digits.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

// Walks the tree depth first and adds the sandbox of each node of type 4. Children are visited
// whatever the type of their parent, so nested sites are found too.
void collectSites(const json::Json& node, QStringList& sites)
{
    if (!node.is_object())
        return;
    if (node.value("type", -1) == 4)
        sites.append(json::toQString(node.value("sandbox", std::string())));
    auto children = node.find("childrens");
    if (children != node.end() && children->is_array()) {
        for (const json::Json& child : *children)
            collectSites(child, sites);
    }
}

} // namespace

// ---- requests and answers ----

QByteArray FakeRequest::header(const QByteArray& name) const
{
    // The first header of that name wins. An absent header and an empty one both give an empty
    // value; hasHeader() tells them apart.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool FakeRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QUrlQuery FakeRequest::queryItems() const
{
    return QUrlQuery(QString::fromUtf8(query));
}

json::Json FakeRequest::jsonBody() const
{
    return json::parse(body);
}

// Gives an empty string for a missing header or another scheme, and sessionOf() refuses an empty
// token.
QString FakeRequest::bearerToken() const
{
    const QByteArray value = header("Authorization");
    if (!value.startsWith("Bearer "))
        return {};
    return QString::fromUtf8(value.mid(7));
}

FakeResponse FakeResponse::json(const halix::json::Json& value, int status)
{
    FakeResponse response;
    response.status = status;
    response.body = halix::json::dump(value);
    response.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json; charset=utf-8"));
    return response;
}

FakeResponse FakeResponse::text(int status, const QByteArray& body, const QByteArray& contentType)
{
    FakeResponse response;
    response.status = status;
    response.body = body;
    // An empty type leaves the header out altogether.
    if (!contentType.isEmpty())
        response.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", contentType));
    return response;
}

FakeResponse FakeResponse::error(int status, const QString& message)
{
    halix::json::Json body = halix::json::Json::object();
    body["message"] = halix::json::toStd(message);
    return json(body, status);
}

// Appends without replacing: a name given twice is sent twice, and header() finds the first.
FakeResponse& FakeResponse::withHeader(const QByteArray& name, const QByteArray& value)
{
    headers.append(std::pair<QByteArray, QByteArray>(name, value));
    return *this;
}

FakeResponse& FakeResponse::withDelay(int ms)
{
    delayMs = ms;
    return *this;
}

// Offsets are positions in the body, in ascending order. Giving any makes send() use chunked
// encoding, even if pieces() then skips them all.
FakeResponse& FakeResponse::splitBodyAt(QList<qsizetype> offsets, int intervalMs)
{
    splitAt = std::move(offsets);
    pieceIntervalMs = intervalMs;
    return *this;
}

FakeResponse& FakeResponse::endWith(Ending how)
{
    ending = how;
    return *this;
}

// The piece is always sent whole, so the total is rounded up: 10 bytes with a total of 25 sends
// 30. A negative total goes on until the client leaves.
FakeResponse& FakeResponse::repeat(QByteArray piece, qint64 totalBytes, int intervalMs)
{
    repeatPiece = std::move(piece);
    repeatBytes = totalBytes;
    repeatIntervalMs = intervalMs;
    return *this;
}

// Cuts the body at the offsets and skips those that would give an empty piece or lie outside. A
// body of 10 bytes with offsets 3, 3, 7 and 12 gives bytes 0-2, 3-6 and 7-9. An empty body gives
// no piece at all.
QList<QByteArray> FakeResponse::pieces() const
{
    QList<QByteArray> result;
    qsizetype start = 0;
    for (qsizetype offset : splitAt) {
        if (offset <= start || offset >= body.size())
            continue;
        result.append(body.mid(start, offset - start));
        start = offset;
    }
    if (start < body.size())
        result.append(body.mid(start));
    return result;
}

QByteArray FakeResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// ---- the server ----

struct FakeOperator::Route
{
    QByteArray method;
    // The pattern split at "/"; a segment such as "{id}" takes any non-empty value and captures it
    // under the name id.
    QStringList segments;
    FakeHandler handler;
};

// One scripted answer or delay for a method and path. Scripts are tried in the order they were
// added, and a used-up one stays in the list without effect until clearScripts().
struct FakeOperator::Script
{
    QByteArray method;
    QString path;
    std::optional<FakeResponse> response; // none: only a delay
    int delayMs = 0;                      // kHeld: until releaseHeld()
    // Matches left: counted down to 0, while a negative number never runs out.
    int remaining = -1;
};

// What is known of an issued access token. Its refresh token is also a key of Impl::refreshTokens,
// so the two maps have to change together.
struct FakeOperator::Token
{
    FakeSession session;
    QString refreshToken;
    QDateTime accessExpires;
    QDateTime refreshExpires;
};

struct FakeOperator::Impl
{
    QTcpServer server;
    QList<Route> routes;
    QList<Script> scripts;
    QList<FakeAccount> accounts;
    QHash<QString, Token> tokens;          // access token -> token
    QHash<QString, QString> refreshTokens; // refresh token -> access token
    QHash<QString, QString> keyValues;
    QWebSocketServer webSockets{QStringLiteral("halix-fake-operator"), QWebSocketServer::NonSecureMode};
    QHash<QString, FakeWebSocketHandler> webSocketRoutes;
    // Kept because the websocket server reports only the finished socket; onWebSocket() finds the
    // recorded request again by its path.
    QList<FakeRequest> pendingUpgrades; // recorded, waiting for the websocket server's handshake
    // Sockets given to the websocket server: nobody owns one until its handshake is done.
    QList<QPointer<QTcpSocket>> handedOver;
};

// One client connection: reads requests one after the other and answers each in turn.
class FakeOperator::Connection : public QObject
{
public:
    // The server owns the connection and the connection owns the socket, so deleting it on
    // disconnection frees both. Timers and signals that use the connection as context are dropped
    // with it, so a late answer never reaches a dead socket.
    Connection(FakeOperator* server, QTcpSocket* socket) : QObject(server), m_server(server), m_socket(socket)
    {
        socket->setParent(this);
        // Turns off the merging of small writes, which would otherwise join body pieces meant to
        // arrive separately.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        // Repeats without an interval are driven by this signal. Paced ones have their own timer
        // and need it only after they found the socket full.
        connect(socket, &QTcpSocket::bytesWritten, this, [this] {
            if (m_repeating && (m_repeating->repeatIntervalMs == 0 || m_waitingForRoom))
                sendRepeats();
        });
        // Bytes that came before the signal was connected would not be announced again, so they
        // are read on the next turn of the loop.
        if (socket->bytesAvailable() > 0)
            QTimer::singleShot(0, this, &Connection::onReadyRead);
    }

private:
    void onReadyRead()
    {
        // The handover works only while the socket still holds the handshake, so it is tried
        // before any byte is moved to the buffer and never while an answer is under way.
        if (!m_busy && m_buffer.isEmpty() && handOverWebSocket())
            return;
        m_buffer += m_socket->readAll();
        processNext();
    }

    // A first request that asks for a websocket on a websocket route leaves this connection: the
    // websocket server reads the handshake from the socket itself.
    bool handOverWebSocket()
    {
        // Peeking leaves the bytes in the socket, where the websocket server has to find them.
        const QByteArray peeked = m_socket->peek(kMaxHeadSize);
        const qsizetype headEnd = peeked.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        bool http10 = false;
        auto request = parseHead(peeked.left(headEnd), &http10);
        if (!request || request->header("Upgrade").toLower() != "websocket" || !m_server->acceptWebSocket(*request))
            return false;
        // The socket must be cut loose before this connection is deleted, or it would be deleted
        // as its child. It is listed in handedOver before the handshake starts, so that the
        // destructor can free it if the handshake never ends.
        QTcpSocket* socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        socket->setParent(nullptr);
        m_server->d->handedOver.append(socket);
        m_server->d->webSockets.handleConnection(socket);
        deleteLater();
        return true;
    }

    // Takes at most one complete request off the buffer. An incomplete one stays there until more
    // bytes arrive, and a request sent during an answer waits until finish() calls this again.
    void processNext()
    {
        if (m_busy || m_closing)
            return;
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (m_buffer.size() > kMaxHeadSize)
                fail(431);
            return;
        }
        bool http10 = false;
        auto parsed = parseHead(m_buffer.left(headEnd), &http10);
        if (!parsed) {
            fail(400);
            return;
        }
        FakeRequest request = std::move(*parsed);
        // Only bodies announced by Content-Length are read. Without knowing where a chunked body
        // ends, the next request could not be found either, so the connection is closed.
        if (request.hasHeader("Transfer-Encoding")) {
            fail(501);
            return;
        }
        // A request without Content-Length is taken to have no body.
        qsizetype length = 0;
        if (request.hasHeader("Content-Length")) {
            bool ok = false;
            length = request.header("Content-Length").toLongLong(&ok);
            if (!ok || length < 0) {
                fail(400);
                return;
            }
        }
        // The 4 is the length of the blank line's two line breaks. Nothing is removed yet, so the
        // head is simply parsed again when the rest has come.
        if (m_buffer.size() < headEnd + 4 + length)
            return;
        request.body = m_buffer.mid(headEnd + 4, length);
        // Removes this request only; the bytes of a following one stay for the next call.
        m_buffer.remove(0, headEnd + 4 + length);

        const QByteArray connection = request.header("Connection").toLower();
        // HTTP/1.1 keeps the connection open unless told to close, while HTTP/1.0 closes it unless
        // asked to keep it.
        m_closeAfter = connection == "close" || (http10 && connection != "keep-alive");
        m_busy = true;
        int extraDelay = 0;
        FakeResponse response = m_server->dispatch(request, &extraDelay);
        // The response's own delay and a script's add up: 50 and 200 give 250 ms.
        const int delay = response.delayMs + extraDelay;
        // Tested before the sum, as kHeld is a marker and not a duration. A held answer leaves on
        // releaseHeld(), whatever delay the response carries.
        if (extraDelay == kHeld)
            connect(
                m_server, &FakeOperator::heldReleased, this, [this, response] { send(response); },
                Qt::SingleShotConnection);
        else if (delay > 0)
            QTimer::singleShot(delay, this, [this, response] { send(response); });
        else
            send(response);
    }

    // Sends the head, then the body in one write or in steps. The response is taken by value
    // wherever a later step needs it, since the caller's copy is gone by then.
    void send(const FakeResponse& response)
    {
        const QList<QByteArray> pieces = response.pieces();
        // An answer sent in steps, repeated or left unfinished cannot state its length beforehand,
        // so it goes out chunked.
        const bool streamed = !response.splitAt.isEmpty() || response.ending != FakeResponse::Ending::Complete ||
                              !response.repeatPiece.isEmpty();
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        if (streamed)
            head += "Transfer-Encoding: chunked\r\n";
        else
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        head += m_closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
        head += "\r\n";
        m_socket->write(head);
        if (!streamed) {
            m_socket->write(response.body);
            *response.sentBytes += response.body.size();
            finish();
            return;
        }
        sendPieces(pieces, 0, response);
    }

    // Writes one piece and sets a timer for the next. No interval follows the last piece: the
    // repeats or the ending come at once.
    void sendPieces(const QList<QByteArray>& pieces, qsizetype index, const FakeResponse& response)
    {
        if (index < pieces.size()) {
            const QByteArray& piece = pieces[index];
            writeChunk(piece, response);
            if (index + 1 < pieces.size()) {
                QTimer::singleShot(response.pieceIntervalMs, this,
                                   [this, pieces, index, response] { sendPieces(pieces, index + 1, response); });
                return;
            }
        }
        if (!response.repeatPiece.isEmpty()) {
            m_repeating = response;
            m_repeated = 0;
            sendRepeats();
            return;
        }
        end(response);
    }

    // Writes the size in hexadecimal before the piece, so 26 bytes start with "1a". The piece must
    // not be empty, as a chunk of size 0 ends the body. Flushing hands a piece to the system at
    // once instead of letting it join the next one.
    void writeChunk(const QByteArray& piece, const FakeResponse& response, bool flush = true)
    {
        m_socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        if (flush)
            m_socket->flush();
        *response.sentBytes += piece.size();
    }

    // The next repeats of the piece, while the socket holds little unsent.
    void sendRepeats()
    {
        // Caps what waits in memory when the client reads slowly, which matters most for repeats
        // without end.
        constexpr qint64 kHeldBytes = 256 * 1024;
        // A timer can fire after the client has gone or the repeats have ended.
        if (!m_repeating || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        // A copy, because m_repeating is reset below while the response is still needed for its
        // ending.
        const FakeResponse response = *m_repeating;
        // Not flushed here: the socket sends as the loop turns and tells when it wrote. A paced
        // repeat that finds the socket full goes on when it has written.
        m_waitingForRoom = m_socket->bytesToWrite() >= kHeldBytes;
        while (m_repeating && m_socket->bytesToWrite() < kHeldBytes) {
            // A negative total skips this check, so only the client's departure stops the repeats.
            if (response.repeatBytes >= 0 && m_repeated >= response.repeatBytes) {
                m_repeating.reset();
                end(response);
                return;
            }
            writeChunk(response.repeatPiece, response, response.repeatIntervalMs > 0);
            m_repeated += response.repeatPiece.size();
            // One paced piece for each timer. When the loop is not entered because the socket is
            // full, no timer is set, and the bytesWritten handler goes on instead.
            if (response.repeatIntervalMs > 0) {
                QTimer::singleShot(response.repeatIntervalMs, this, [this] { sendRepeats(); });
                return;
            }
        }
    }

    // Ends a chunked answer in one of three ways; only Complete writes the final empty chunk that
    // tells the client the body is whole.
    void end(const FakeResponse& response)
    {
        switch (response.ending) {
        case FakeResponse::Ending::Complete:
            m_socket->write("0\r\n\r\n");
            finish();
            break;
        // Never calls finish(), so m_busy stays set and later requests on this connection get no
        // answer.
        case FakeResponse::Ending::KeepOpen:
            break; // the answer stays open until the client goes away
        // Closes without the final chunk, so the client sees a body cut short. What was written
        // before is still sent.
        case FakeResponse::Ending::Drop:
            m_closing = true;
            m_socket->flush();
            m_socket->disconnectFromHost();
            break;
        }
    }

    // Called once a complete answer has been written, to close the connection or free it for the
    // next request.
    void finish()
    {
        m_busy = false;
        if (m_closeAfter) {
            m_closing = true;
            m_socket->disconnectFromHost();
            return;
        }
        // Requests that arrived meanwhile are answered on the next turn, in order.
        QTimer::singleShot(0, this, [this] { processNext(); });
    }

    // For requests whose end cannot be told or that cannot be read. The connection closes, since
    // what follows in the buffer cannot be relied on to start a request. Such requests never reach
    // dispatch(), so tests do not see them recorded.
    void fail(int status)
    {
        m_closing = true;
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        m_socket->disconnectFromHost();
    }

    FakeOperator* m_server;
    QTcpSocket* m_socket;
    QByteArray m_buffer;
    // Set from the dispatch of a request until its answer is complete, delays included, which
    // keeps answers in the order of their requests.
    bool m_busy = false;
    bool m_closeAfter = false;
    // Once set, bytes that still arrive are buffered but no longer answered.
    bool m_closing = false;
    // The answer whose piece is being repeated; empty when no repeats are running, which also
    // turns the bytesWritten handler off.
    std::optional<FakeResponse> m_repeating;
    bool m_waitingForRoom = false; // a paced repeat waits for the socket to write what it holds
    qint64 m_repeated = 0;
};

// An empty text gives the fixed time; one that is not an ISO date gives an invalid QDateTime.
QDateTime FakeOperator::clockStart(const QString& given)
{
    return given.isEmpty() ? fixedNow() : QDateTime::fromString(given, Qt::ISODate);
}

QDateTime FakeOperator::fixedNow()
{
    // Local time, as no zone is given: the clock shows 14:30 in whatever zone the tests run.
    return QDateTime(QDate(2026, 3, 18), QTime(14, 30));
}

QString FakeOperator::defaultFixturesDir()
{
    return fixturesDir();
}

// Prepares data and routes, but nothing can connect before listen() is called.
FakeOperator::FakeOperator(const QString& fixturesDir) : d(std::make_unique<Impl>())
{
    connect(&d->server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = d->server.nextPendingConnection())
            new Connection(this, socket);
    });
    connect(&d->webSockets, &QWebSocketServer::newConnection, this, &FakeOperator::onWebSocket);
    loadFixtures(fixturesDir);
    registerAllRoutes(*this, fixturesDir);
}

FakeOperator::~FakeOperator()
{
    // Upgrades that a test's end cut short: websockets not yet taken, and sockets still in their
    // handshake, which the websocket server does not free.
    while (QWebSocket* socket = d->webSockets.nextPendingConnection())
        delete socket;
    for (const QPointer<QTcpSocket>& socket : std::as_const(d->handedOver)) {
        // The pointer is null if the socket is already gone, and a parent means that it found an
        // owner; only the remaining ones are freed here.
        if (socket && !socket->parent())
            delete socket.data();
    }
}

void FakeOperator::loadFixtures(const QString& dir)
{
    const QString siteDir = dir + QStringLiteral("/sample-site/");
    const QString configPath = siteDir + QStringLiteral("pbx-config.json");
    // The configuration is kept as raw bytes, while the other files are kept as parsed JSON.
    const QByteArray config = readFileBytes(configPath);
    readJsonFile(configPath); // must be JSON
    const json::Json params = readJsonFile(siteDir + QStringLiteral("pbx-params.json"));
    const json::Json sdas = readJsonFile(siteDir + QStringLiteral("sdas.json"));
    m_tree = readJsonFile(siteDir + QStringLiteral("tree.json"));

    QStringList sites;
    // The sites come from the tree, so each site node has an entry in m_sites, and all start from
    // the same sample files.
    collectSites(m_tree.value("tree", json::Json()), sites);
    const QList<FakeMusic> musics = loadSampleMusics(dir);
    for (const QString& sandbox : sites) {
        FakeSite site{sandbox, config, params, sdas};
        site.musics = musics;
        m_sites.insert(sandbox, site);
    }

    addAccount({QString::fromLatin1(sample::kSiteUser), QString::fromLatin1(sample::kSitePassword), 4,
                QString::fromLatin1(sample::kSiteSandbox), false});
    addAccount({QString::fromLatin1(sample::kCompanyUser), QString::fromLatin1(sample::kCompanyPassword), 0,
                QString::fromLatin1(sample::kCompanySandbox), false});
    setKeyValue(QStringLiteral("version_windows"), QString::fromLatin1(sample::kReleaseVersion));
}

bool FakeOperator::listen(quint16 port)
{
    // Listens on the loopback address only. With port 0 the system picks a free port, which port()
    // then gives.
    return d->server.listen(QHostAddress::LocalHost, port);
}

quint16 FakeOperator::port() const
{
    return d->server.serverPort();
}

QUrl FakeOperator::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QUrl FakeOperator::apiUrl() const
{
    return QUrl(baseUrl().toString() + QLatin1String(kApiBase));
}

QUrl FakeOperator::provisioningUrl() const
{
    return QUrl(baseUrl().toString() + QLatin1String(kProvisioningBase));
}

QUrl FakeOperator::apiUrl(const QString& path) const
{
    return QUrl(apiUrl().toString() + QLatin1Char('/') + path);
}

// Takes a path without a leading slash. The result is the full path that respond(), hold() and
// requestsTo() compare with.
QString FakeOperator::apiPath(const QString& path)
{
    return QLatin1String(kApiBase) + QLatin1Char('/') + path;
}

QString FakeOperator::provisioningPath(const QString& path)
{
    return QLatin1String(kProvisioningBase) + QLatin1Char('/') + path;
}

// Registering the same method and pattern again replaces the handler in place, so a test can
// override a default route without changing the order of matching. Patterns are compared as text:
// "/a/{id}" and "/a/{name}" are two routes.
void FakeOperator::route(const QByteArray& method, const QString& pattern, FakeHandler handler)
{
    const QStringList segments = pattern.split(QLatin1Char('/'));
    for (Route& existing : d->routes) {
        if (existing.method == method && existing.segments == segments) {
            existing.handler = std::move(handler);
            return;
        }
    }
    d->routes.append({method, segments, std::move(handler)});
}

void FakeOperator::apiRoute(const QByteArray& method, const QString& path, FakeHandler handler)
{
    route(method, apiPath(path), std::move(handler));
}

void FakeOperator::provisioningRoute(const QByteArray& method, const QString& path, FakeHandler handler)
{
    route(method, provisioningPath(path), std::move(handler));
}

void FakeOperator::webSocketRoute(const QString& path, FakeWebSocketHandler handler)
{
    d->webSocketRoutes.insert(path, std::move(handler));
}

// An exact path wins over patterns and leaves the captures untouched. Patterns are tried in the
// hash's order, which is not defined, so two of them should not fit the same path. The pointer is
// valid until the routes change.
const FakeWebSocketHandler* FakeOperator::findWebSocketRoute(const QString& path,
                                                             QHash<QString, QString>* captures) const
{
    if (auto exact = d->webSocketRoutes.constFind(path); exact != d->webSocketRoutes.constEnd())
        return &*exact;
    const QStringList segments = path.split(QLatin1Char('/'));
    for (auto it = d->webSocketRoutes.constBegin(); it != d->webSocketRoutes.constEnd(); ++it) {
        const QStringList want = it.key().split(QLatin1Char('/'));
        if (want.size() != segments.size())
            continue;
        QHash<QString, QString> found;
        bool match = true;
        for (qsizetype i = 0; i < want.size() && match; ++i) {
            // An empty segment is not captured; it falls to the plain comparison, which fails
            // against a placeholder.
            if (want[i].startsWith(QLatin1Char('{')) && want[i].endsWith(QLatin1Char('}')) && !segments[i].isEmpty())
                found.insert(want[i].mid(1, want[i].size() - 2), segments[i]);
            else
                match = want[i] == segments[i];
        }
        if (match) {
            if (captures)
                *captures = found;
            return &it.value();
        }
    }
    return nullptr;
}

// Decides whether an upgrade request goes to the websocket server. If so, it is recorded here,
// because it will not pass through dispatch(); if not, it is handled as plain HTTP.
bool FakeOperator::acceptWebSocket(const FakeRequest& request)
{
    const FakeWebSocketHandler* handler = request.method == "GET" ? findWebSocketRoute(request.path) : nullptr;
    if (!handler || !*handler) // an empty handler leaves the path to the HTTP routes
        return false;
    // A scripted response wins over the websocket route, so a test can refuse the handshake. It is
    // not counted down here, as dispatch() does that when it answers. Scripts that only delay are
    // passed over.
    for (const Script& script : d->scripts) {
        if (script.remaining != 0 && script.response && script.method == request.method && script.path == request.path)
            return false;
    }
    FakeRequest recorded = request;
    findWebSocketRoute(recorded.path, &recorded.captures);
    m_requests.append(recorded);
    Q_EMIT requestReceived(recorded);
    d->pendingUpgrades.append(recorded);
    return true;
}

void FakeOperator::onWebSocket()
{
    while (QWebSocket* socket = d->webSockets.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // Decoded like FakeRequest::path, so that the two can be compared.
        const QString path = QUrl::fromPercentEncoding(socket->requestUrl().path(QUrl::FullyEncoded).toUtf8());
        FakeRequest request;
        // Takes the oldest recorded upgrade with this path, so two clients on the same path are
        // paired in the order they were accepted.
        for (qsizetype i = 0; i < d->pendingUpgrades.size(); ++i) {
            if (d->pendingUpgrades[i].path == path) {
                request = d->pendingUpgrades.takeAt(i);
                break;
            }
        }
        const FakeWebSocketHandler* route = findWebSocketRoute(path);
        if (!route) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        (*route)(*this, socket, request);
    }
}

// The path is the decoded one without its query. The first matching script with uses left is
// taken, so one without a limit hides those added later for the same method and path.
void FakeOperator::respond(const QByteArray& method, const QString& path, FakeResponse response, int times)
{
    d->scripts.append({method, path, std::move(response), 0, times});
}

void FakeOperator::unauthorizedOnce(const QByteArray& method, const QString& path)
{
    respondOnce(method, path, FakeResponse::unauthorized());
}

// Only postpones the answer, which still comes from the route's handler.
void FakeOperator::delay(const QByteArray& method, const QString& path, int ms, int times)
{
    d->scripts.append({method, path, std::nullopt, ms, times});
}

void FakeOperator::hold(const QByteArray& method, const QString& path, int times)
{
    d->scripts.append({method, path, std::nullopt, kHeld, times});
}

// Lets go every answer waiting at this moment. A request that meets a hold script later waits for
// the next call.
void FakeOperator::releaseHeld()
{
    Q_EMIT heldReleased();
}

void FakeOperator::clearScripts()
{
    d->scripts.clear();
}

// Finds the answer to one request: the route is matched first, then the request is recorded, then
// a script may answer or add a delay, and last the handler runs. The handler runs before the
// delay, so the answer reflects the state at arrival, not at sending.
FakeResponse FakeOperator::dispatch(FakeRequest& request, int* extraDelayMs)
{
    const QByteArray rawPath =
        request.target.left(request.target.indexOf('?') < 0 ? request.target.size() : request.target.indexOf('?'));
    const QStringList segments = pathSegments(rawPath);

    // The captures are known before the request is recorded, so tests see them too.
    const Route* found = nullptr;
    // Tells a path that exists under another method, answered with 405, from an unknown one,
    // answered with 404.
    bool pathKnown = false;
    for (const Route& route : d->routes) {
        if (route.segments.size() != segments.size())
            continue;
        QHash<QString, QString> captures;
        bool match = true;
        for (qsizetype i = 0; i < segments.size() && match; ++i) {
            const QString& want = route.segments[i];
            if (want.startsWith(QLatin1Char('{')) && want.endsWith(QLatin1Char('}'))) {
                // "/a/" does not fit "/a/{id}".
                if (segments[i].isEmpty())
                    match = false;
                else
                    captures.insert(want.mid(1, want.size() - 2), segments[i]);
            } else {
                match = want == segments[i];
            }
        }
        if (!match)
            continue;
        pathKnown = true;
        if (route.method == request.method) {
            found = &route;
            request.captures = captures;
            break;
        }
    }

    // Recorded before scripts and handlers, so requests that end in an error are seen too.
    m_requests.append(request);
    Q_EMIT requestReceived(request);

    for (qsizetype i = 0; i < d->scripts.size(); ++i) {
        Script& script = d->scripts[i];
        if (script.remaining == 0 || script.method != request.method || script.path != request.path)
            continue;
        if (script.remaining > 0)
            --script.remaining;
        // Needs no route: a script can answer on a path that is not registered.
        if (script.response)
            return *script.response;
        if (script.delayMs == kHeld)
            *extraDelayMs = kHeld;
        else
            *extraDelayMs += script.delayMs;
        // One script at most applies to a request, so a delay does not combine with a response
        // scripted after it.
        break;
    }

    if (!found)
        return pathKnown ? FakeResponse::error(405, QStringLiteral("Method not allowed"))
                         : FakeResponse::error(404, QStringLiteral("Not found"));
    // Exceptions become answers here instead of leaving through Qt's event loop. Unreadable input
    // gives 400; anything else, such as site() finding no sandbox, gives 500.
    try {
        return found->handler(*this, request);
    } catch (const json::ReadError& e) {
        return FakeResponse::error(400, QStringLiteral("Bad request: ") + QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        return FakeResponse::error(500, QString::fromUtf8(e.what()));
    }
}

QList<FakeRequest> FakeOperator::requestsTo(const QString& path) const
{
    QList<FakeRequest> result;
    for (const FakeRequest& request : m_requests) {
        if (request.path == path)
            result.append(request);
    }
    return result;
}

std::optional<FakeRequest> FakeOperator::lastRequestTo(const QString& path) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return std::nullopt;
}

// Counts every matching request since the server was created, not only those that come during the
// wait.
bool FakeOperator::waitForRequests(const QString& path, int count, int timeoutMs) const
{
    return waitUntil([&] { return requestsTo(path).size() >= count; }, timeoutMs);
}

// ---- accounts and tokens ----

void FakeOperator::addAccount(const FakeAccount& account)
{
    d->accounts.append(account);
}

// The pointer leads into the account list, so it should not be kept across addAccount().
const FakeAccount* FakeOperator::findAccount(const QString& username, const QString& password) const
{
    for (const FakeAccount& account : d->accounts) {
        if (account.username == username && account.password == password)
            return &account;
    }
    return nullptr;
}

// Both lifetimes start from now(), 60 minutes for access and 30 days for refresh, and both maps
// are filled so that refreshTokens() can check the pair.
FakeOperator::TokenSet FakeOperator::issueTokens(const FakeSession& session)
{
    const QDateTime issued = now();
    TokenSet set{randomToken(), randomToken(), session};
    d->tokens.insert(set.token, {session, set.refreshToken, issued.addSecs(kDefaultAccessMinutes * 60),
                                 issued.addDays(kRefreshDays)});
    d->refreshTokens.insert(set.refreshToken, set.token);
    return set;
}

std::optional<FakeSession> FakeOperator::sessionOf(const QString& token) const
{
    auto it = d->tokens.constFind(token);
    // A token is already refused at the exact moment it expires.
    if (token.isEmpty() || it == d->tokens.constEnd() || it->accessExpires <= now())
        return std::nullopt;
    return it->session;
}

// Exchanges a pair of tokens for a new one. Both must belong together and the refresh token must
// still be valid, but the access token may have expired. The old pair is removed, so a refresh
// token works once.
std::optional<FakeOperator::TokenSet> FakeOperator::refreshTokens(const QString& token, const QString& refreshToken,
                                                                  int minutes)
{
    auto pair = d->refreshTokens.constFind(refreshToken);
    if (refreshToken.isEmpty() || pair == d->refreshTokens.constEnd() || *pair != token)
        return std::nullopt;
    auto old = d->tokens.constFind(token);
    if (old == d->tokens.constEnd() || old->refreshExpires <= now())
        return std::nullopt;
    // Copied before the removal, which makes the iterator invalid.
    const FakeSession session = old->session;
    d->tokens.remove(token);
    d->refreshTokens.remove(refreshToken);
    TokenSet set = issueTokens(session);
    // A positive number of minutes replaces the default access lifetime; the refresh lifetime
    // stays at 30 days.
    if (minutes > 0)
        d->tokens[set.token].accessExpires = now().addSecs(qint64(minutes) * 60);
    return set;
}

// Moves the expiry one second into the past. The entry stays, so a client can still refresh unless
// refreshToo is set. An unknown token is ignored.
void FakeOperator::expireToken(const QString& token, bool refreshToo)
{
    auto it = d->tokens.find(token);
    if (it == d->tokens.end())
        return;
    const QDateTime past = now().addSecs(-1);
    it->accessExpires = past;
    if (refreshToo)
        it->refreshExpires = past;
}

// Refresh tokens stay valid, so every session can still be renewed.
void FakeOperator::expireAllAccessTokens()
{
    const QDateTime past = now().addSecs(-1);
    for (Token& token : d->tokens)
        token.accessExpires = past;
}

// ---- sites, tree and key values ----

FakeSite& FakeOperator::site(const QString& sandbox)
{
    // Throws for an unknown sandbox rather than creating a site; inside a handler this becomes a
    // 500 answer.
    auto it = m_sites.find(sandbox);
    if (it == m_sites.end())
        throw std::out_of_range("fake operator: no site " + sandbox.toStdString());
    return *it;
}

// Null when the tree or the node is missing; otherwise the pointer leads into m_tree and lasts
// only as long as that is unchanged.
const json::Json* FakeOperator::findTreeNode(const QString& sandbox) const
{
    auto tree = m_tree.find("tree");
    if (tree == m_tree.end())
        return nullptr;
    return findNodeBelow(*tree, json::toStd(sandbox));
}

void FakeOperator::setKeyValue(const QString& key, const QString& value)
{
    d->keyValues.insert(key, value);
}

// None means the key was never set, which differs from an empty value.
std::optional<QString> FakeOperator::keyValue(const QString& key) const
{
    auto it = d->keyValues.constFind(key);
    if (it == d->keyValues.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace halix::test
