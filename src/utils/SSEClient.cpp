#include "utils/SSEClient.h"

#include "utils/Console.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace halix {

namespace {
[[noreturn]] void failToSend(const QString& error)
{
    throw SSEError((QStringLiteral("SSEClient error 3 : ") + error).toStdString());
}

bool isSuccess(const QVariant& status)
{
    const int code = status.toInt();
    return code >= 200 && code < 300;
}
} // namespace

std::unique_ptr<SSESubscription> SSEClient::subscribeToSSE(const json::Json& body, const Headers& headers,
                                                           const QString& url)
{
    Console::write(QStringLiteral("--SUBSCRIBING TO SSE---"));
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")) ||
        address.host().isEmpty())
        failToSend(QStringLiteral("invalid address"));
    QByteArray payload;
    try {
        payload = QByteArray::fromStdString(body.dump());
    } catch (const std::exception& e) {
        failToSend(QString::fromUtf8(e.what()));
    }

    QNetworkRequest request(address);
    bool hasContentType = false;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        QString value = it.value();
        if (it.key().compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0) {
            hasContentType = true;
            if (!value.contains(QLatin1String("charset="), Qt::CaseInsensitive))
                value += QStringLiteral("; charset=utf-8");
        }
        request.setRawHeader(it.key().toUtf8(), value.toUtf8());
    }
    if (!hasContentType)
        request.setRawHeader("Content-Type", "text/plain; charset=utf-8");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply* reply = sharedNetworkManager().post(request, payload);
    if (!reply)
        failToSend(QStringLiteral("the request could not be sent"));
    return std::unique_ptr<SSESubscription>(new SSESubscription(reply));
}

SSESubscription::SSESubscription(QNetworkReply* reply) : m_reply(reply)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, &SSESubscription::onHead);
    connect(reply, &QNetworkReply::readyRead, this, &SSESubscription::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &SSESubscription::onFinished);
}

SSESubscription::~SSESubscription()
{
    cancel();
}

void SSESubscription::cancel()
{
    close();
}

void SSESubscription::close()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    // Aborting from inside one of the reply's own signals upsets it: do it on the next turn.
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (reply->isRunning())
                reply->abort();
            reply->deleteLater();
        },
        Qt::QueuedConnection);
}

bool SSESubscription::onHead()
{
    if (m_headSeen || !m_reply)
        return true;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;
    m_headSeen = true;
    if (!isSuccess(status)) {
        const QString error = QStringLiteral("HTTP ") + QString::number(status.toInt()) + QLatin1Char(' ') +
                              m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(QStringLiteral("SSEClient error 1 : ") + error, error);
        return true;
    }
    QPointer<SSESubscription> self(this);
    Q_EMIT opened();
    return !self.isNull();
}

void SSESubscription::onReadyRead()
{
    if (!onHead() || !m_reply)
        return;
    const QByteArray bytes = m_reply->readAll();
    m_bodyBytes += bytes.size();
    const QList<SSEModel> events = m_parser.feed(bytes);
    if (m_parser.malformed() || m_parser.overflowed()) {
        const QString error = m_parser.malformed() ? QStringLiteral("the answer is not valid UTF-8")
                                                   : QStringLiteral("a line or an event of the answer is too long");
        fail(QStringLiteral("SSEClient error 1 : ") + error, error);
        return;
    }
    QPointer<SSESubscription> self(this);
    for (const SSEModel& e : events) {
        Q_EMIT event(e);
        if (!self || !m_reply)
            return; // cancelled by a listener
    }
}

void SSESubscription::onFinished()
{
    if (!m_reply)
        return;
    if (!onHead() || !m_reply)
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        const QString error = m_reply->errorString();
        fail(QString::fromLatin1(m_headSeen ? "SSEClient error 1 : " : "SSEClient error 2 : ") + error, error);
        return;
    }
    onReadyRead();
    if (!m_reply)
        return;
    // The network layer may end an answer cut short of its declared length without an error.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && m_bodyBytes < length.toLongLong()) {
        const QString error = QStringLiteral("the answer broke off");
        fail(QStringLiteral("SSEClient error 1 : ") + error, error);
        return;
    }
    close();
    Q_EMIT finished();
}

void SSESubscription::fail(const QString& consoleLine, const QString& error)
{
    Console::write(consoleLine);
    close();
    Q_EMIT failed(error);
}

} // namespace halix
