#pragma once

#include "models/json/Json.h"
#include "support/Wait.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QWebSocket;

namespace halix::test {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as it reached the server.
struct FakeRequest
{
    QByteArray method;  // as sent: "GET", "POST"...
    QByteArray target;  // the request target exactly as sent, query included
    QString path;       // the target's path, percent-decoded
    QByteArray query;   // the raw query string, without "?"
    HeaderList headers; // in arrival order, names as sent
    QByteArray body;
    QHash<QString, QString> captures; // values of the route's {name} segments, percent-decoded

    // The value of the first header of that name (compared without regard to case), or empty.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    QUrlQuery queryItems() const;
    // The body parsed as JSON; throws json::ReadError when it is not JSON.
    json::Json jsonBody() const;
    // The token of an "Authorization: Bearer <token>" header, or empty.
    QString bearerToken() const;
};

// What the server sends back.
struct FakeResponse
{
    enum class Ending {
        Complete, // the whole answer is sent and ends normally
        KeepOpen, // streamed pieces are sent and the answer never ends
        Drop,     // streamed pieces are sent, then the connection is cut mid-answer
    };

    int status = 200;
    HeaderList headers;
    QByteArray body;
    int delayMs = 0; // wait before the answer's head is sent
    // Byte offsets at which the body is cut into pieces, each sent as its own chunk of a chunked
    // answer, `pieceIntervalMs` apart. Empty: the body goes out in one piece with a Content-Length,
    // unless `ending` is not Complete.
    QList<qsizetype> splitAt;
    int pieceIntervalMs = 30;
    Ending ending = Ending::Complete;
    // After the pieces, `repeatPiece` goes out again and again, each time as a chunk of its own,
    // as fast as the client reads it (or `repeatIntervalMs` apart), until `repeatBytes` went out
    // (-1: without end). The server holds little of it at a time however much it sends.
    QByteArray repeatPiece;
    qint64 repeatBytes = -1;
    int repeatIntervalMs = 0;
    // The body bytes sent so far; the copies of a response share it, so a test reads it from
    // the response it scripted.
    std::shared_ptr<qint64> sentBytes = std::make_shared<qint64>(0);

    static FakeResponse json(const halix::json::Json& value, int status = 200);
    static FakeResponse text(int status, const QByteArray& body,
                             const QByteArray& contentType = "text/plain; charset=utf-8");
    // An error answer with a JSON body {"message": message}.
    static FakeResponse error(int status, const QString& message);
    static FakeResponse unauthorized() { return error(401, QStringLiteral("Unauthorized")); }

    FakeResponse& withHeader(const QByteArray& name, const QByteArray& value);
    FakeResponse& withDelay(int ms);
    FakeResponse& splitBodyAt(QList<qsizetype> offsets, int intervalMs = 30);
    FakeResponse& endWith(Ending how);
    FakeResponse& repeat(QByteArray piece, qint64 totalBytes = -1, int intervalMs = 0);

    // The body cut at `splitAt` (offsets outside the body or not increasing are ignored).
    QList<QByteArray> pieces() const;
    QByteArray header(const QByteArray& name) const;
};

class FakeOperator;
using FakeHandler = std::function<FakeResponse(FakeOperator& server, const FakeRequest& request)>;
// Receives an opened websocket, owned by the server, and the request that opened it.
using FakeWebSocketHandler = std::function<void(FakeOperator& server, QWebSocket* socket, const FakeRequest& request)>;

// An account that can sign in with public/getToken.
struct FakeAccount
{
    QString username;
    QString password;
    int tokenType = 4; // 0 to 3: company levels; 4: a site
    QString sandbox;   // the company node or the site the account belongs to
    bool isClient = false;
};

// Who a token was given to.
struct FakeSession
{
    int tokenType = 4;
    QString sandbox;
    bool isClient = false;
};

// A file of a site's music library.
struct FakeMusic
{
    qint64 musicId = 0;
    QString name;
    qint64 duration = 0; // whole seconds
    QByteArray bytes;    // the audio file
};

// A site of the operator with the documents it serves.
struct FakeSite
{
    QString sandbox;
    QByteArray config; // the account configuration, as stored (a save replaces it with the bytes sent)
    json::Json params; // pbx/getPbxParams
    json::Json sdas;   // pbx/getPbxSdas
    int saveCount = 0;
    int applyCount = 0;
    QList<FakeMusic> musics; // in list order
    qint64 nextMusicId = 100;
};

// The local operator service: a real HTTP/1.1 server on 127.0.0.1 that answers the operator's
// REST API below /api/v1 and the provisioning service below /provisioning, from the sample site
// in the fixtures folder. It records every request and can be scripted by a test.
//
// Endpoint families register their routes from files of their own (FakeOperatorRoutes.h).
class FakeOperator : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kApiBase = "/api/v1";
    static constexpr const char* kProvisioningBase = "/provisioning";
    static QString defaultFixturesDir();

    // Loads the sample site from `fixturesDir` (its sample-site folder); throws std::runtime_error
    // when a fixture is missing or is not JSON.
    explicit FakeOperator(const QString& fixturesDir = defaultFixturesDir());
    ~FakeOperator() override;

    // Listens on 127.0.0.1; port 0 takes a free port.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QUrl baseUrl() const;                                 // http://127.0.0.1:PORT
    QUrl apiUrl() const;                                  // http://127.0.0.1:PORT/api/v1
    QUrl provisioningUrl() const;                         // http://127.0.0.1:PORT/provisioning
    QUrl apiUrl(const QString& path) const;               // apiUrl() + "/" + path
    static QString apiPath(const QString& path);          // "/api/v1/" + path
    static QString provisioningPath(const QString& path); // "/provisioning/" + path

    // Routes. A pattern is a path whose segments are literal or "{name}" (one segment, given to the
    // handler in `captures`). A later route for the same method and pattern replaces the earlier.
    void route(const QByteArray& method, const QString& pattern, FakeHandler handler);
    void apiRoute(const QByteArray& method, const QString& path, FakeHandler handler); // below kApiBase
    void provisioningRoute(const QByteArray& method, const QString& path, FakeHandler handler);
    // A websocket endpoint at a percent-decoded path (query left out), whose segments may be
    // "{name}" (given in the request's `captures`). Its opening request is recorded; a script
    // for GET on that path answers it over HTTP instead, and so does an empty handler.
    void webSocketRoute(const QString& path, FakeWebSocketHandler handler);

    // Scripting. A script matches a method and a percent-decoded path (no query) and applies to the
    // next `times` requests that match (-1: every one). The earliest script added wins.
    void respond(const QByteArray& method, const QString& path, FakeResponse response, int times = -1);
    void respondOnce(const QByteArray& method, const QString& path, FakeResponse response)
    {
        respond(method, path, std::move(response), 1);
    }
    // Refuses the next request with 401, then answers normally.
    void unauthorizedOnce(const QByteArray& method, const QString& path);
    // Holds the normal answer back by `ms`.
    void delay(const QByteArray& method, const QString& path, int ms, int times = -1);
    // Holds the normal answer back until releaseHeld().
    void hold(const QByteArray& method, const QString& path, int times = 1);
    // Sends every answer held so far.
    void releaseHeld();
    void clearScripts();

    // Recorded requests, in arrival order.
    const QList<FakeRequest>& requests() const { return m_requests; }
    QList<FakeRequest> requestsTo(const QString& path) const;
    std::optional<FakeRequest> lastRequestTo(const QString& path) const;
    void clearRequests() { m_requests.clear(); }
    // Runs the event loop until `count` requests to `path` arrived.
    bool waitForRequests(const QString& path, int count = 1, int timeoutMs = kWaitMs) const;

    // Accounts and tokens.
    void addAccount(const FakeAccount& account);
    struct TokenSet
    {
        QString token;
        QString refreshToken;
        FakeSession session;
    };
    TokenSet issueTokens(const FakeSession& session);
    // The session of a live access token; none for an unknown, retired or expired one.
    std::optional<FakeSession> sessionOf(const QString& token) const;
    std::optional<FakeSession> sessionOf(const FakeRequest& request) const { return sessionOf(request.bearerToken()); }
    // A refresh: retires the old pair (an expired access token can be refreshed) and issues a new
    // one whose access token lives `minutes`; none when the refresh token is unknown, retired,
    // expired or not the pair of `token`.
    std::optional<TokenSet> refreshTokens(const QString& token, const QString& refreshToken, int minutes);
    const FakeAccount* findAccount(const QString& username, const QString& password) const;
    // Lets the access token (and its refresh token, when `refreshToo`) expire now.
    void expireToken(const QString& token, bool refreshToo = false);
    void expireAllAccessTokens();

    // Sites and company tree.
    FakeSite& site(const QString& sandbox);
    bool hasSite(const QString& sandbox) const { return m_sites.contains(sandbox); }
    json::Json& treeDocument() { return m_tree; } // {"tree": TreeChild, "counts": TreeCounts}
    // The tree node with that sandbox, or nullptr.
    const json::Json* findTreeNode(const QString& sandbox) const;

    // "Now" for the sample data (the call log's calls are made around it) and the tokens'
    // lifetimes. Tests keep the fixed default, so that their answers do not depend on the date,
    // and move it to let tokens expire.
    static QDateTime fixedNow();
    // Where the program's clock starts: at `given` (ISO 8601; an invalid date-time when it is
    // none), or at fixedNow() when nothing is given.
    static QDateTime clockStart(const QString& given);
    QDateTime now() const { return m_clock(); }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Release check answer of the provisioning service.
    void setKeyValue(const QString& key, const QString& value);
    std::optional<QString> keyValue(const QString& key) const;

Q_SIGNALS:
    void requestReceived(const halix::test::FakeRequest& request);
    void heldReleased();

private:
    class Connection;
    struct Route;
    struct Script;
    struct Token;

    FakeResponse dispatch(FakeRequest& request, int* extraDelayMs);
    bool acceptWebSocket(const FakeRequest& request);
    const FakeWebSocketHandler* findWebSocketRoute(const QString& path,
                                                   QHash<QString, QString>* captures = nullptr) const;
    void onWebSocket();
    void loadFixtures(const QString& dir);

    struct Impl;
    std::unique_ptr<Impl> d;
    QList<FakeRequest> m_requests;
    QHash<QString, FakeSite> m_sites;
    json::Json m_tree;
    std::function<QDateTime()> m_clock = &FakeOperator::fixedNow;
};

// Shorthands for FakeOperator::apiPath in request tables.
inline QString api(const QString& path)
{
    return FakeOperator::apiPath(path);
}
inline QString api(const char* path)
{
    return FakeOperator::apiPath(QString::fromLatin1(path));
}

} // namespace halix::test
