#include "utils/ApiUtils.h"

#include "constants/Api.h"
#include "utils/Console.h"
#include "utils/Network.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

namespace halix {

namespace {

const QString kContentType = QStringLiteral("content-type");
const QString kRefreshMark = QStringLiteral("need_token_refresh");

struct ReplyDeleter
{
    void operator()(QNetworkReply* reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

std::optional<QString> headerValue(const Headers& headers, const QString& name)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

// Texts that must never reach the console: the bearer token and the secret values of the
// request body.
QStringList secretsOf(const Headers& headers, const std::optional<json::Json>& data)
{
    QStringList secrets;
    if (auto auth = headerValue(headers, QStringLiteral("Authorization"))) {
        QString token = *auth;
        if (token.startsWith(QLatin1String("Bearer")))
            token = token.mid(6).trimmed();
        if (!token.isEmpty())
            secrets.append(token);
    }
    std::function<void(const json::Json&)> walk = [&](const json::Json& value) {
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                const QString key = json::toQString(it.key()).toLower();
                if (it.value().is_string() &&
                    (key.contains(QLatin1String("password")) || key.contains(QLatin1String("token")) ||
                     key.contains(QLatin1String("secret")))) {
                    const QString secret = json::toQString(it.value().get<std::string>());
                    if (!secret.isEmpty())
                        secrets.append(secret);
                } else {
                    walk(it.value());
                }
            }
        } else if (value.is_array()) {
            for (const auto& element : value)
                walk(element);
        }
    };
    if (data)
        walk(*data);
    return secrets;
}

QString redact(QString text, const QStringList& secrets)
{
    for (const QString& secret : secrets)
        text.replace(secret, QStringLiteral("****"));
    return text;
}

// The charset named by a content type, or Latin-1 when none is named or it is unknown.
QString decodeWithCharset(const QByteArray& body, const QString& contentType)
{
    static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const auto match = charsetPattern.match(contentType);
    if (match.hasMatch()) {
        if (auto encoding = QStringConverter::encodingForName(match.captured(1).toUtf8().constData())) {
            QStringDecoder decoder(*encoding);
            return decoder(body);
        }
    }
    return QString::fromLatin1(body);
}

json::Json parseJson(const QByteArray& utf8)
{
    return json::parse(utf8);
}

ApiResponse decode(const QByteArray& body, const QString& contentType, APIResponseType type)
{
    switch (type) {
    case APIResponseType::map: {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(body);
        if (decoder.hasError())
            throw std::runtime_error("the answer is not valid UTF-8");
        json::Json value = parseJson(text.toUtf8());
        if (!value.is_object())
            throw std::runtime_error("the answer is not a JSON object");
        return ApiResponse(std::move(value));
    }
    case APIResponseType::list: {
        json::Json value = parseJson(decodeWithCharset(body, contentType).toUtf8());
        if (!value.is_array())
            throw std::runtime_error("the answer is not a JSON array");
        return ApiResponse(std::move(value));
    }
    case APIResponseType::raw:
        return ApiResponse(decodeWithCharset(body, contentType));
    case APIResponseType::bytes:
        return ApiResponse(body);
    }
    return {};
}

QString describe(const std::exception& e)
{
    if (auto api = dynamic_cast<const ApiError*>(&e))
        return api->text();
    return QString::fromUtf8(e.what());
}

} // namespace

Headers ApiUtils::getAuthorizationHeader(const QString& token)
{
    return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token}};
}

Headers ApiUtils::getAppJsonHeader()
{
    return {{kContentType, QStringLiteral("application/json")}};
}

QCoro::Task<ApiResponse> ApiUtils::get(QString domain, QString path, GetOptions options)
{
    co_return co_await sendRequest(std::move(domain), QStringLiteral("get"), std::move(path), options.firstTry,
                                   std::move(options.headers), options.responseType, std::move(options.url),
                                   std::nullopt);
}

QCoro::Task<json::Json> ApiUtils::post(QString domain, QString path, Headers headers, std::optional<json::Json> data)
{
    ApiResponse response =
        co_await sendRequest(std::move(domain), QStringLiteral("post"), std::move(path), true, std::move(headers),
                             APIResponseType::map, std::nullopt, std::move(data));
    co_return response.json();
}

QCoro::Task<json::Json> ApiUtils::del(QString domain, QString path, Headers headers, std::optional<json::Json> data)
{
    ApiResponse response =
        co_await sendRequest(std::move(domain), QStringLiteral("delete"), std::move(path), true, std::move(headers),
                             APIResponseType::map, std::nullopt, std::move(data));
    co_return response.json();
}

void ApiUtils::handleResponse(int status, const QString& body, bool firstTry, const QStringList& secrets)
{
    if (status < 400)
        return;
    if (status == 401 && firstTry) {
        Console::write(redact(QStringLiteral("error 401 - ") + body, secrets));
        throw ApiError(kRefreshMark);
    }
    const QString text = redact(QStringLiteral("Error %1 - ").arg(status) + body, secrets);
    Console::write(text);
    throw ApiError(text);
}

QCoro::Task<ApiResponse> ApiUtils::sendRequest(QString domain, QString method, QString path, bool firstTry,
                                               Headers headers, APIResponseType responseType, std::optional<QUrl> url,
                                               std::optional<json::Json> data)
{
    const QStringList secrets = secretsOf(headers, data);
    QString failure;
    try {
        const QUrl address = url ? *url : apiUrlFor(domain, path);

        const QString verb = method.toLower();
        if (verb != QLatin1String("get") && verb != QLatin1String("post") && verb != QLatin1String("put") &&
            verb != QLatin1String("delete"))
            throw ApiError(QStringLiteral("Invalid HTTP method: ") + method);

        QNetworkRequest request(address);
        Headers sent = headers;
        QByteArray body;
        const bool hasBody = verb != QLatin1String("get") && data.has_value();
        if (hasBody) {
            body = json::dump(*data);
            std::optional<QString> contentTypeKey;
            for (auto it = sent.cbegin(); it != sent.cend(); ++it)
                if (it.key().compare(kContentType, Qt::CaseInsensitive) == 0)
                    contentTypeKey = it.key();
            if (!contentTypeKey)
                sent.insert(kContentType, QStringLiteral("text/plain; charset=utf-8"));
            else if (!sent.value(*contentTypeKey).contains(QLatin1String("charset"), Qt::CaseInsensitive))
                sent.insert(*contentTypeKey, sent.value(*contentTypeKey) + QStringLiteral("; charset=utf-8"));
        }
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

        QNetworkAccessManager& manager = sharedNetworkManager();
        ReplyPtr reply;
        if (verb == QLatin1String("get"))
            reply.reset(manager.get(request));
        else if (verb == QLatin1String("post"))
            reply.reset(manager.post(request, body));
        else if (verb == QLatin1String("put"))
            reply.reset(manager.put(request, body));
        else if (hasBody)
            reply.reset(manager.sendCustomRequest(request, "DELETE", body));
        else
            reply.reset(manager.deleteResource(request));

        co_await qCoro(reply.get()).waitForFinished();

        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusAttribute.isValid())
            throw ApiError(reply->errorString());
        const QByteArray answer = reply->readAll();
        handleResponse(statusAttribute.toInt(), QString::fromUtf8(answer), firstTry, secrets);
        co_return decode(answer, reply->header(QNetworkRequest::ContentTypeHeader).toString(), responseType);
    } catch (const std::exception& e) {
        failure = describe(e);
    }
    const QString text = redact(QStringLiteral("APIUtils (") + path + QStringLiteral("): ") + failure, secrets);
    Console::write(text);
    throw ApiError(text);
}

const QString& ApiUtils::refreshMark()
{
    return kRefreshMark;
}

QByteArray ApiUtils::quotedFileName(const QString& fileName)
{
    QByteArray out = fileName.toUtf8();
    out.replace('"', "%22");
    out.replace('\r', "%0D");
    out.replace('\n', "%0A");
    return '"' + out + '"';
}

QCoro::Task<MultipartResponse> ApiUtils::sendMultipart(QString domain, QString path, QString token,
                                                       QList<MultipartField> fields, Headers extraHeaders,
                                                       QString method)
{
    const QUrl address = apiUrlFor(domain, path);
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const MultipartField& field : fields) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=" + quotedFileName(field.name);
        if (field.text) {
            part.setRawHeader("Content-Disposition", disposition);
            part.setBody(field.text->toUtf8());
        } else {
            const QString fileName = QFileInfo(field.filePath).fileName();
            disposition += "; filename=" + quotedFileName(fileName);
            part.setRawHeader("Content-Disposition", disposition);
            part.setRawHeader("Content-Type", "application/octet-stream");
            if (!field.fileContent.isNull() || field.filePath.isEmpty()) {
                part.setBody(field.fileContent);
            } else {
                auto* file = new QFile(field.filePath, multipart);
                if (!file->open(QIODevice::ReadOnly)) {
                    const QString error = file->errorString();
                    delete multipart;
                    throw ApiError(QStringLiteral("APIUtils (") + path + QStringLiteral("): ") + error);
                }
                part.setBodyDevice(file);
            }
        }
        multipart->append(part);
    }

    QNetworkRequest request(address);
    request.setRawHeader("Authorization", (QStringLiteral("Bearer ") + token).toUtf8());
    for (auto it = extraHeaders.cbegin(); it != extraHeaders.cend(); ++it)
        if (it.key().compare(kContentType, Qt::CaseInsensitive) != 0)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    QNetworkAccessManager& manager = sharedNetworkManager();
    ReplyPtr reply(method.compare(QLatin1String("post"), Qt::CaseInsensitive) == 0
                       ? manager.post(request, multipart)
                       : manager.sendCustomRequest(request, method.toUpper().toUtf8(), multipart));
    multipart->setParent(reply.get());
    co_await qCoro(reply.get()).waitForFinished();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const QString text =
            redact(QStringLiteral("APIUtils (") + path + QStringLiteral("): ") + reply->errorString(), {token});
        Console::write(text);
        throw ApiError(text);
    }
    MultipartResponse response;
    response.status = status.toInt();
    response.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.body = reply->readAll();
    co_return response;
}

} // namespace halix
