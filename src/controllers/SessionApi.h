#pragma once

#include "utils/ApiUtils.h"

#include <exception>

namespace halix::state {
class Container;
}

namespace halix {

// REST calls made for the signed-in session: the current domain, and a refused token
// refreshed once through the session that holds it.
class SessionApi
{
public:
    // Runs `call(domain, headers, firstTry)` with the current domain. When it is refused
    // with 401 at its first try and carried a bearer header, the session holding that token
    // is refreshed once (a refresh already in flight for it is shared), or, for a token that
    // session's refreshes replaced since, its current token is taken without a refresh; the
    // call is repeated once with that bearer, which is also written into `headers` (it must
    // outlive the call). Any other failure, and the repeat's, is passed on unchanged.
    template <class F>
    static auto callWithRefresh(state::Container& container, F call, Headers& headers)
        -> decltype(call(QString(), Headers(), true))
    {
        const QString domain = currentDomain(container);
        std::exception_ptr refused;
        try {
            co_return co_await call(domain, headers, true);
        } catch (const ApiError& e) {
            if (!needsRefresh(e, headers))
                throw;
            refused = std::current_exception();
        }
        const QString token = co_await refreshForRefusedCall(container, headers, refused);
        headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
        co_return co_await call(domain, headers, false);
    }

    // A GET with `token`, refreshed once if refused, whose JSON answer `read` turns into records on a
    // worker thread (see ApiUtils::getRecords).
    template <class Read>
    static QCoro::Task<std::invoke_result_t<Read&, const json::Json&>>
    getRecords(state::Container& container, QString token, QString path, Read read)
    {
        Headers headers = ApiUtils::getAuthorizationHeader(token);
        const auto call = [path, read](QString domain, Headers sent, bool firstTry) {
            return ApiUtils::getRecords(std::move(domain), path, GetOptions(std::move(sent)).withFirstTry(firstTry),
                                        read);
        };
        auto request = callWithRefresh(container, call, headers);
        co_return co_await std::move(request);
    }

    // A multipart upload with a freshly refreshed token of the active session and the
    // current domain.
    static QCoro::Task<MultipartResponse> uploadWithFreshToken(state::Container& container, QString path,
                                                               QList<MultipartField> fields, Headers extraHeaders = {},
                                                               QString method = QStringLiteral("POST"));

private:
    static QString currentDomain(state::Container& container);
    static bool needsRefresh(const ApiError& error, const Headers& headers);
    // The token to repeat the refused call with (LoginController::refreshSessionHolding);
    // rethrows `refused` when no open session held the call's token.
    static QCoro::Task<QString> refreshForRefusedCall(state::Container& container, Headers headers,
                                                      std::exception_ptr refused);
};

} // namespace halix
