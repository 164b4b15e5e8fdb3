#include "utils/ApiUtils.h"

#include "constants/Api.h"
#include "utils/ChosenFileUtils.h"
#include "utils/Console.h"
#include "utils/FreedMemory.h"
#include "utils/Network.h"
#include "utils/ReplyWatch.h"
#include "utils/RunOnWorker.h"
#include "utils/SecretMask.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>

#include <limits>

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

// A header name or value: no line break or NUL that could end the header early.
bool isHeaderText(const QString& text)
{
    for (QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    return true;
}

// An answer of a route that expects an object or an array: one that opens with anything else
// is refused at its first byte, before it is read.
json::Json readJson(std::string_view text, char open, const char* refusal)
{
    if (!json::opensWith(text, open))
        throw std::runtime_error(refusal);
    return json::parse(text);
}

ApiResponse decode(const QByteArray& body, const QString& contentType, APIResponseType type)
{
    switch (type) {
    case APIResponseType::map: {
        if (!QByteArrayView(body).isValidUtf8())
            throw std::runtime_error("the answer is not valid UTF-8");
        return ApiResponse(readJson(std::string_view(body.constData(), std::size_t(body.size())), '{',
                                    "the answer is not a JSON object"));
    }
    case APIResponseType::list: {
        const QByteArray text = decodeWithCharset(body, contentType).toUtf8();
        return ApiResponse(readJson(std::string_view(text.constData(), std::size_t(text.size())), '[',
                                    "the answer is not a JSON array"));
    }
    case APIResponseType::raw:
        return ApiResponse(decodeWithCharset(body, contentType));
    case APIResponseType::bytes:
        return ApiResponse(body);
    }
    return {};
}

// Answers larger than this are decoded on a worker thread.
constexpr qsizetype kDecodeOnWorkerFrom = 1 << 20;

// Decodes an answer; one that `reader` reads is read on the worker too, and gives back no tree.
QCoro::Task<ApiResponse> decodeAnswer(QByteArray body, QString contentType, APIResponseType type, AnswerReader reader)
{
    if (!reader && (body.size() <= kDecodeOnWorkerFrom || type == APIResponseType::bytes))
        co_return decode(body, contentType, type);
    // The worker holds the last reference to the body: it is freed there too, and so is a tree read.
    auto decoding = [body = std::move(body), contentType = std::move(contentType), type,
                     reader = std::move(reader)]() mutable {
        ApiResponse response = decode(body, contentType, type);
        body = QByteArray();
        if (!reader)
            return response;
        reader(response.json());
        return ApiResponse();
    };
    co_return co_await runOnWorker(std::move(decoding));
}

// What a finished reply gave, taken from it on the thread it lives on.
struct FinishedReply
{
    std::optional<int> status;
    QByteArray body;
    std::optional<QString> transportFailure;
    QString errorString;
    QString contentType;
};

// What the reply gave; the watch lets go of the body, whose only holder the answer then is.
FinishedReply finishedReply(QNetworkReply* reply, ReplyWatch& watch)
{
    return {watch.status(), watch.takeBody(), watch.transportFailure(), reply->errorString(),
            reply->header(QNetworkRequest::ContentTypeHeader).toString()};
}

constexpr qint64 kOffThreadReadBufferBytes = 1 << 20;

// Receives the answer of a GET on a thread of its own, with a network manager of its own, so that
// the interface thread neither reads nor copies its bytes; the same watch bounds it.
QFuture<FinishedReply> getOffThread(QNetworkRequest request, qint64 maxBytes, char opening, int timeoutMs,
                                    int deadlineMs)
{
    static QObject* receiver = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("answers"));
        thread->start();
        auto* context = new QObject;
        context->moveToThread(thread);
        return context;
    }();
    auto promise = std::make_shared<QPromise<FinishedReply>>();
    QFuture<FinishedReply> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        receiver,
        [promise, request, maxBytes, opening, timeoutMs, deadlineMs] {
            static QNetworkAccessManager* manager = new QNetworkAccessManager; // made on this thread
            QNetworkReply* reply = manager->get(request);
            // The watch takes the bytes as they come: the reply need not hold more than a
            // little of a long answer besides.
            reply->setReadBufferSize(kOffThreadReadBufferBytes);
            auto* watch = new ReplyWatch(reply, maxBytes, timeoutMs, deadlineMs, opening);
            watch->setParent(reply);
            QObject::connect(reply, &QNetworkReply::finished, reply, [promise, reply, watch] {
                watch->finish();
                promise->addResult(finishedReply(reply, *watch));
                promise->finish();
                reply->deleteLater();
            });
        },
        Qt::QueuedConnection);
    return future;
}

// Sends a request on the shared network manager and receives its answer on this thread.
QCoro::Task<FinishedReply> receive(QString verb, QNetworkRequest request, QByteArray body, bool hasBody,
                                   qint64 maxBytes, char opening)
{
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

    ReplyWatch watch(reply.get(), maxBytes, transferTimeoutMs(), requestDeadlineMs(), opening);
    co_await qCoro(reply.get()).waitForFinished();
    watch.finish();
    co_return finishedReply(reply.get(), watch);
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
                                   std::nullopt, options.maxBytes, options.readOffThread, std::move(options.reader),
                                   options.opening);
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

void ApiUtils::handleResponse(int status, const QString& body, bool firstTry)
{
    if (status < 400)
        return;
    // Every refusal is read as one stream, and its body is printed here only: the lines that
    // report the failure after this one name its status.
    if (status == 401 && firstTry) {
        Console::writeFailure(Console::kHttpErrors, QStringLiteral("error 401 - "), body, QStringLiteral("error 401"));
        throw ApiError(kRefreshMark);
    }
    const QString head = QStringLiteral("Error %1 - ").arg(status);
    Console::writeFailure(Console::kHttpErrors, head, body, QStringLiteral("Error %1").arg(status));
    throw ApiError(head + body);
}

QCoro::Task<ApiResponse> ApiUtils::sendRequest(QString domain, QString method, QString path, bool firstTry,
                                               Headers headers, APIResponseType responseType, std::optional<QUrl> url,
                                               std::optional<json::Json> data, qint64 maxBytes, bool readOffThread,
                                               AnswerReader reader, char opening)
{
    const SecretMask secrets(headers, data);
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
        for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
            if (!isHeaderText(it.key()) || !isHeaderText(it.value()))
                throw ApiError(QStringLiteral("Invalid header: ") + it.key());
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        }
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

        FinishedReply finished;
        if (readOffThread && verb == QLatin1String("get")) {
            QFuture<FinishedReply> receiving =
                getOffThread(request, maxBytes, opening, transferTimeoutMs(), requestDeadlineMs());
            co_await receiving;
            // Taken from the future, which the receiving thread shares until it has deleted the
            // reply: the answer then holds the only reference to its body.
            finished = receiving.takeResult();
        } else {
            finished = co_await receive(verb, request, body, hasBody, maxBytes, opening);
        }
        const std::optional<int> status = finished.status;
        if (const auto broken = finished.transportFailure; broken && !(status && *status >= 400)) {
            // What came of a refused answer is let go of, and the memory that received it given back.
            finished = FinishedReply();
            FreedMemory::giveBack();
            throw ApiError(*broken);
        }
        if (!status)
            throw ApiError(finished.errorString);
        if (*status >= 400)
            handleResponse(*status, secrets.body(finished.body), firstTry);
        co_return co_await decodeAnswer(std::move(finished.body), std::move(finished.contentType), responseType,
                                        std::move(reader));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    const QString text = QStringLiteral("APIUtils (") + path + QStringLiteral("): ") + failure;
    Console::write(text);
    throw ApiError(text);
}

QCoro::Task<std::optional<ReplyValue>> ApiUtils::replyValue(QByteArray reply, QString key)
{
    auto value = std::make_shared<std::optional<ReplyValue>>();
    AnswerReader read = [value, name = json::toStd(key)](const json::Json& tree) {
        const auto found = tree.find(name);
        if (found == tree.end())
            return;
        if (found->is_string())
            *value = ReplyValue{json::toQString(found->get<std::string>()), true};
        else
            *value = ReplyValue{QString::fromUtf8(json::dump(*found)), false};
    };
    co_await decodeAnswer(std::move(reply), QString(), APIResponseType::map, std::move(read));
    co_return std::move(*value);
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
            if (!field.fileDevice && (!field.fileContent.isNull() || field.filePath.isEmpty())) {
                part.setBody(field.fileContent);
            } else {
                // A path is opened as a chosen file is: without waiting, checked on its handle.
                // A chosen file is checked again now: one that changed since is not sent.
                std::shared_ptr<ChosenFile> file = field.fileDevice;
                try {
                    if (!file)
                        file = ChosenFileUtils::openRegular(field.filePath, std::numeric_limits<qint64>::max());
                    else
                        file->recheck();
                } catch (const ChosenFileError& e) {
                    delete multipart;
                    if (field.fileDevice)
                        throw;
                    throw ApiError(QStringLiteral("APIUtils (") + path + QStringLiteral("): ") +
                                   QString::fromUtf8(e.what()));
                }
                part.setBodyDevice(file.get());
                // The upload reads the file until the multipart goes.
                QObject::connect(multipart, &QObject::destroyed, [file] {});
            }
        }
        multipart->append(part);
    }

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Authorization", (QStringLiteral("Bearer ") + token).toUtf8());
    for (auto it = extraHeaders.cbegin(); it != extraHeaders.cend(); ++it) {
        if (!isHeaderText(it.key()) || !isHeaderText(it.value())) {
            delete multipart;
            const QString text = QStringLiteral("APIUtils (") + path + QStringLiteral("): Invalid header: ") + it.key();
            Console::write(text);
            throw ApiError(text);
        }
        if (it.key().compare(kContentType, Qt::CaseInsensitive) != 0)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }

    QNetworkAccessManager& manager = sharedNetworkManager();
    ReplyPtr reply(method.compare(QLatin1String("post"), Qt::CaseInsensitive) == 0
                       ? manager.post(request, multipart)
                       : manager.sendCustomRequest(request, method.toUpper().toUtf8(), multipart));
    multipart->setParent(reply.get());
    ReplyWatch watch(reply.get(), kMaxJsonAnswerBytes, transferTimeoutMs(), requestDeadlineMs());
    co_await qCoro(reply.get()).waitForFinished();
    watch.finish();

    // A chosen file that changed while it was read stopped the upload: its refusal says why.
    for (const MultipartField& field : fields) {
        if (field.fileDevice && field.fileDevice->refusal())
            throw *field.fileDevice->refusal();
    }
    const std::optional<int> status = watch.status();
    const std::optional<QString> broken = watch.transportFailure();
    if (!status || (broken && *status < 400)) {
        const QString text =
            QStringLiteral("APIUtils (") + path + QStringLiteral("): ") + broken.value_or(reply->errorString());
        Console::write(text);
        throw ApiError(text);
    }
    MultipartResponse response;
    response.status = *status;
    response.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.body = watch.body();
    co_return response;
}

} // namespace halix
