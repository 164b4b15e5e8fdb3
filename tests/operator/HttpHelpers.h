#pragma once

#include "models/json/Json.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QWebSocket>

#include <memory>

namespace halix::test {

// A finished answer as the client saw it.
struct ClientReply
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;

    halix::json::Json json() const { return halix::json::parse(body); }
    // The keys of the JSON object answered, in order.
    std::vector<std::string> keys() const
    {
        std::vector<std::string> result;
        const halix::json::Json object = json();
        for (const auto& item : object.items())
            result.push_back(item.key());
        return result;
    }
};

// Sends one request with plain QNetworkAccessManager and waits for the whole answer.
inline ClientReply sendRequest(QNetworkAccessManager& manager, const QByteArray& method, const QUrl& url,
                               const QByteArray& body = {}, const HeaderList& headers = {})
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, method, body));
    const bool finished = waitUntil([&] { return reply->isFinished(); });
    ClientReply result;
    if (!finished)
        return result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    return result;
}

inline QByteArray bearer(const QString& token)
{
    return "Bearer " + token.toUtf8();
}

// Sends raw bytes on a new connection and returns every byte the server wrote until it closed.
inline QByteArray exchangeRaw(quint16 port, const QByteArray& bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return {};
    socket.write(bytes);
    QByteArray received;
    waitUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    received += socket.readAll();
    return received;
}

// The payloads of the chunks of one chunked answer, in order, as framed on the wire.
inline QList<QByteArray> chunkPayloads(const QByteArray& answer)
{
    QList<QByteArray> chunks;
    qsizetype pos = answer.indexOf("\r\n\r\n");
    if (pos < 0)
        return chunks;
    pos += 4;
    while (pos < answer.size()) {
        const qsizetype lineEnd = answer.indexOf("\r\n", pos);
        if (lineEnd < 0)
            break;
        bool ok = false;
        const qsizetype size = answer.mid(pos, lineEnd - pos).toLongLong(&ok, 16);
        if (!ok || size == 0)
            break;
        chunks.append(answer.mid(lineEnd + 2, size));
        pos = lineEnd + 2 + size + 2;
    }
    return chunks;
}

} // namespace halix::test
