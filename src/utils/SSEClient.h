#pragma once

#include "models/json/Json.h"
#include "utils/Network.h"
#include "utils/SSEParser.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include <memory>
#include <stdexcept>

namespace halix {

// The request of an event stream could not be made ("SSEClient error 3 : ...").
class SSEError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One event stream. Signals come on the interface thread, never from inside
// subscribeToSSE. After `finished` or `failed` nothing more comes; after `cancel` nothing
// at all. Destroying it cancels the stream.
class SSESubscription : public QObject
{
    Q_OBJECT
public:
    ~SSESubscription() override;

    // Stops reading and closes the connection.
    void cancel();
    bool isActive() const { return m_reply != nullptr; }

Q_SIGNALS:
    // The answer's head came with a 2xx status; events may follow.
    void opened();
    void event(const halix::SSEModel& event);
    // The server ended the answer (an event without its closing empty line is dropped).
    void finished();
    // The connection failed, the answer broke off, its status was outside 2xx (its body
    // is not read as events) or it was not valid UTF-8.
    void failed(const QString& error);

private:
    friend class SSEClient;
    explicit SSESubscription(QNetworkReply* reply);

    // False when a listener of `opened` destroyed the subscription.
    bool onHead();
    void onReadyRead();
    void onFinished();
    void fail(const QString& consoleLine, const QString& error);
    void close();

    QPointer<QNetworkReply> m_reply;
    SSEParser m_parser;
    bool m_headSeen = false;
    qint64 m_bodyBytes = 0;
};

class SSEClient
{
public:
    // POSTs `body` (JSON text, UTF-8) with `headers` to the full address `url` and reads
    // the answer as an event stream. Without a content type the body goes out as
    // "text/plain; charset=utf-8". Throws SSEError when the request cannot be made.
    static std::unique_ptr<SSESubscription> subscribeToSSE(const json::Json& body, const Headers& headers,
                                                           const QString& url);
};

} // namespace halix
