/*
 * Supplies the steps behind callWithRefresh and the multipart upload. A refused call first passes
 * needsRefresh, then refreshForRefusedCall trades its old token for the one to repeat with. An
 * upload skips that path and refreshes before sending.
 */
#include "controllers/SessionApi.h"

#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "state/Container.h"

namespace halix {

QString SessionApi::currentDomain(state::Container& container)
{
    return container.get(domainControllerProvider).get();
}

bool SessionApi::needsRefresh(const ApiError& error, const Headers& headers)
{
    // Both conditions must hold: a call without an Authorization header yields an empty value
    // here, so its error goes straight to the caller.
    return error.text().contains(ApiUtils::refreshMark()) &&
           headers.value(QStringLiteral("Authorization")).startsWith(QLatin1String("Bearer"));
}

QCoro::Task<QString> SessionApi::refreshForRefusedCall(state::Container& container, Headers headers,
                                                       std::exception_ptr refused)
{
    LoginController& login = container.get(loginControllerProvider);
    if (login.get().isEmpty())
        throw ApiError(QStringLiteral("callWithRefresh error : user should be logged in."));
    // "Bearer" has 6 characters: "Bearer abc" leaves " abc", and dropping the one space gives
    // "abc".
    QString token = headers.value(QStringLiteral("Authorization")).mid(6);
    if (token.startsWith(QLatin1Char(' ')))
        token.remove(0, 1);
    std::optional<QString> renewed = co_await login.refreshSessionHolding(token);
    if (!renewed)
        std::rethrow_exception(refused);
    co_return *renewed;
}

QCoro::Task<MultipartResponse> SessionApi::uploadWithFreshToken(state::Container& container, QString path,
                                                                QList<MultipartField> fields, Headers extraHeaders,
                                                                QString method)
{
    const QString token = co_await container.get(loginControllerProvider).refreshAndGetToken();
    // Read after the refresh is awaited, so the upload goes to the domain current at sending time.
    const QString domain = currentDomain(container);
    co_return co_await ApiUtils::sendMultipart(domain, std::move(path), token, std::move(fields),
                                               std::move(extraHeaders), std::move(method));
}

} // namespace halix
