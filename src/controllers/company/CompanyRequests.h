#pragma once

#include "controllers/SessionApi.h"
#include "models/json/Json.h"
#include "utils/ApiUtils.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace halix {

namespace state {
class Container;
}

// The company administration's requests to the operator: the bearer token of the company
// session, a sandbox as one path segment, and one token refresh on a 401.
class CompanyRequests
{
public:
    // The token of the first company session; throws when none is signed in.
    static QString companyToken(state::Container& container);
    // `prefix` followed by the sandbox percent-encoded as one path segment.
    static QString sandboxPath(const QString& prefix, const QString& sandbox);

    // Sends a JSON request and gives the answer object. Without `token`, the company
    // session's token is used (taken before anything is sent).
    static QCoro::Task<json::Json> send(state::Container& container, QString method, QString path,
                                        std::optional<json::Json> body = std::nullopt,
                                        std::optional<QString> token = std::nullopt);
    // A GET whose JSON answer `read` turns into records on a worker thread (see ApiUtils::getRecords).
    template <class Read>
    static QCoro::Task<std::invoke_result_t<Read&, const json::Json&>> getRecords(state::Container& container,
                                                                                  QString path, Read read)
    {
        auto request = SessionApi::getRecords(container, companyToken(container), std::move(path), std::move(read));
        co_return co_await std::move(request);
    }
    // A GET whose answer is taken as raw bytes.
    static QCoro::Task<QByteArray> getBytes(state::Container& container, QString path);
};

} // namespace halix
