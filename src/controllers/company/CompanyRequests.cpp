/*
 * Sends the company pages' REST requests, as JSON or as raw bytes. Each builds its authorization
 * header, wraps the request in a callable and hands both to ApiUtils::callWithRefresh, then
 * unpacks the answer. Failures are not caught here and reach the awaiting caller.
 */
#include "controllers/company/CompanyRequests.h"

#include "controllers/LoginController.h"
#include "utils/ApiUtils.h"

#include <QUrl>

namespace halix {

QString CompanyRequests::companyToken(state::Container& container)
{
    const auto company = container.get(loginControllerProvider).companyState();
    // Without a company session this throws before any request goes out.
    if (!company)
        throw ApiError(QStringLiteral("No company session"));
    return company->token;
}

QString CompanyRequests::sandboxPath(const QString& prefix, const QString& sandbox)
{
    // Encoding keeps the sandbox one path segment: "a/b" becomes "a%2Fb" after the prefix.
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(sandbox));
}

QCoro::Task<json::Json> CompanyRequests::send(state::Container& container, QString method, QString path,
                                              std::optional<json::Json> body, std::optional<QString> token)
{
    // A given token replaces the company one, and no company session is then needed.
    Headers headers = ApiUtils::getAuthorizationHeader(token ? *token : companyToken(container));
    if (body)
        headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    // Captures copies and passes them on without moving them, so a second run sends the same
    // method, path and body.
    const auto call = [method, path, body](QString domain, Headers sent, bool firstTry) {
        return ApiUtils::sendRequest(std::move(domain), method, path, firstTry, std::move(sent), APIResponseType::map,
                                     std::nullopt, body);
    };
    auto request = ApiUtils::callWithRefresh(container, call, headers);
    const ApiResponse answer = co_await std::move(request);
    co_return answer.json();
}

QCoro::Task<QByteArray> CompanyRequests::getBytes(state::Container& container, QString path)
{
    // Stays a local of this coroutine, so it outlives the request awaited below.
    Headers headers = ApiUtils::getAuthorizationHeader(companyToken(container));
    const auto call = [path](QString domain, Headers sent, bool firstTry) {
        return ApiUtils::get(std::move(domain), path,
                             GetOptions(std::move(sent)).withResponseType(APIResponseType::bytes).withFirstTry(firstTry));
    };
    auto request = ApiUtils::callWithRefresh(container, call, headers);
    const ApiResponse answer = co_await std::move(request);
    co_return answer.bytes();
}

} // namespace halix
