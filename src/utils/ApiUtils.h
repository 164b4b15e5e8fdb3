#pragma once

#include "models/json/Json.h"
#include "utils/ChosenFile.h"
#include "utils/Network.h"

#include <QByteArray>
#include <QCoroTask>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

namespace halix {

// How an answer body is decoded.
enum class APIResponseType { map, list, raw, bytes };

// A failed REST call. text() is the exact failure text ("APIUtils (pbx/getPbxParams): ...",
// "need_token_refresh", "callWithRefresh error : ...").
class ApiError : public std::runtime_error
{
public:
    explicit ApiError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// A decoded answer: a JSON object (map) or array (list), a text (raw) or the bytes.
class ApiResponse
{
public:
    ApiResponse() = default;
    explicit ApiResponse(json::Json value) : m_value(std::move(value)) {}
    explicit ApiResponse(QString text) : m_value(std::move(text)) {}
    explicit ApiResponse(QByteArray bytes) : m_value(std::move(bytes)) {}
    ApiResponse(const ApiResponse&) = default;
    ApiResponse(ApiResponse&&) = default;
    ApiResponse& operator=(const ApiResponse&) = default;
    ApiResponse& operator=(ApiResponse&&) = default;
    // A tree goes without taking more memory as it goes (see json::letGo).
    ~ApiResponse()
    {
        if (auto* tree = std::get_if<json::Json>(&m_value))
            json::letGo(*tree);
    }

    const json::Json& json() const { return std::get<json::Json>(m_value); }
    const QString& text() const { return std::get<QString>(m_value); }
    const QByteArray& bytes() const { return std::get<QByteArray>(m_value); }

private:
    std::variant<json::Json, QString, QByteArray> m_value;
};

// Reads a decoded JSON answer on the worker thread that decoded it (see ApiUtils::getRecords).
using AnswerReader = std::function<void(const json::Json&)>;

// The named arguments of get. Not an aggregate on purpose: GCC 12 destroys an aggregate
// temporary built inside a co_await expression twice, so options are made with the
// constructor and the with... setters: get(d, p, GetOptions(headers).withFirstTry(false)).
class GetOptions
{
public:
    GetOptions() {}
    GetOptions(Headers headers) : headers(std::move(headers)) {}

    GetOptions& withResponseType(APIResponseType type)
    {
        responseType = type;
        return *this;
    }
    GetOptions& withUrl(QUrl fullAddress)
    {
        url = std::move(fullAddress);
        return *this;
    }
    GetOptions& withFirstTry(bool value)
    {
        firstTry = value;
        return *this;
    }
    // The largest answer accepted (a download gives the bound of its purpose).
    GetOptions& withMaxBytes(qint64 value)
    {
        maxBytes = value;
        return *this;
    }
    // The answer is received and read on a thread of its own, for answers of tens of megabytes.
    GetOptions& withAnswerReadOffThread()
    {
        readOffThread = true;
        return *this;
    }
    // The answer must open with `open` ('[' or '{'): one that does not is refused as soon as its
    // first bytes show it (ReplyWatch), not received whole.
    GetOptions& withAnswerOpening(char open)
    {
        opening = open;
        return *this;
    }

    Headers headers;
    APIResponseType responseType = APIResponseType::map;
    std::optional<QUrl> url; // a full address; domain and path then only name the call
    bool firstTry = true;
    qint64 maxBytes = kMaxJsonAnswerBytes;
    bool readOffThread = false;
    char opening = 0;
    AnswerReader reader; // set by ApiUtils::getRecords
};

// One file or text field of a multipart upload.
struct MultipartField
{
    QString name;                           // "file", "photo", ...
    QString filePath;                       // a file part when set; its last path segment is the file name
    QByteArray fileContent;                 // used instead of reading filePath when set
    std::shared_ptr<ChosenFile> fileDevice; // a chosen file, read instead of filePath when set
    std::optional<QString> text;            // a plain form field when set
};

// The answer of a multipart upload, not decoded (status 200 is success).
struct MultipartResponse
{
    int status = 0;
    QString reasonPhrase;
    QByteArray body;
    bool isSuccess() const { return status == 200; }
};

// A value of a reply object as text: a string as it is, any other value in its JSON form.
struct ReplyValue
{
    QString text;
    bool isText = false; // the value is a string
};

// The console's door to the operator's REST service. Every call runs on the interface
// thread (a GET may have its answer received on a thread of its own); failures are ApiError
// exceptions.
class ApiUtils
{
public:
    static QCoro::Task<ApiResponse> get(QString domain, QString path, GetOptions options = {});
    // A GET whose JSON answer `read` turns into records on a worker thread, where the answer's tree
    // is let go of too: only the records reach the caller. Fails as get fails; a failure of `read`
    // is passed on as it is.
    template <class Read>
    static QCoro::Task<std::invoke_result_t<Read&, const json::Json&>> getRecords(QString domain, QString path,
                                                                                  GetOptions options, Read read)
    {
        using Records = std::invoke_result_t<Read&, const json::Json&>;
        struct Outcome
        {
            std::optional<Records> value;
            std::exception_ptr failure;
        };
        auto outcome = std::make_shared<Outcome>();
        options.reader = [read = std::move(read), outcome](const json::Json& tree) mutable {
            try {
                outcome->value.emplace(read(tree));
            } catch (...) {
                outcome->failure = std::current_exception();
            }
        };
        auto getting = get(std::move(domain), std::move(path), std::move(options));
        co_await std::move(getting);
        if (outcome->failure)
            std::rethrow_exception(outcome->failure);
        co_return std::move(*outcome->value);
    }
    static QCoro::Task<json::Json> post(QString domain, QString path, Headers headers,
                                        std::optional<json::Json> data = std::nullopt);
    // DELETE ("delete" is a keyword).
    static QCoro::Task<json::Json> del(QString domain, QString path, Headers headers,
                                       std::optional<json::Json> data = std::nullopt);

    // The step shared by get, post and delete. Every request follows one transport policy:
    // redirects only to the same origin, a transfer timeout (transferTimeoutMs), a deadline for
    // the whole request (requestDeadlineMs), an answer of at most `maxBytes`, and any network
    // error (a cut connection, a short body) fails it.
    static QCoro::Task<ApiResponse> sendRequest(QString domain, QString method, QString path, bool firstTry,
                                                Headers headers, APIResponseType responseType, std::optional<QUrl> url,
                                                std::optional<json::Json> data, qint64 maxBytes = kMaxJsonAnswerBytes,
                                                bool readOffThread = false, AnswerReader reader = {}, char opening = 0);

    // Status check: passes below 400; throws "need_token_refresh" for 401 at a first try,
    // else "Error <status> - <body>". Writes the matching console line. `body` is the text a
    // console line may show (see SecretMask::body).
    static void handleResponse(int status, const QString& body, bool firstTry);

    static Headers getAuthorizationHeader(const QString& token);
    static Headers getAppJsonHeader();

    // A multipart/form-data upload to kApiUrl(domain) + "/" + path with the bearer token
    // (Qt writes the content type with its boundary). Throws only when no answer came, or
    // ChosenFileError when a chosen file changed since its check (then nothing of it is sent
    // past the change: a change seen before the request sends no request).
    static QCoro::Task<MultipartResponse> sendMultipart(QString domain, QString path, QString token,
                                                        QList<MultipartField> fields, Headers extraHeaders = {},
                                                        QString method = QStringLiteral("POST"));
    // The value of a Content-Disposition file name, quoted: '"', CR and LF percent-encoded.
    static QByteArray quotedFileName(const QString& fileName);

    // The value of `key` in the JSON object an upload's reply holds (none when the object has none),
    // read as an answer is, on a worker thread. A reply that is no object is refused at its first
    // byte ("the answer is not a JSON object"); one that does not read, or would take more than its
    // budget to hold, fails with the reader's error.
    static QCoro::Task<std::optional<ReplyValue>> replyValue(QByteArray reply, QString key);

    // The text of the failure that asks for a token refresh.
    static const QString& refreshMark();
};

} // namespace halix
