#include "controllers/AccountConfigController.h"

#include "controllers/SessionApi.h"
#include "utils/ApiUtils.h"

namespace halix {

QCoro::Task<SaveFeedback> AccountConfigController::save(QString token)
{
    co_return co_await send(QStringLiteral("pbx/savePbxConfig"), std::move(token));
}

QCoro::Task<SaveFeedback> AccountConfigController::saveAndApply(QString token)
{
    co_return co_await send(QStringLiteral("pbx/savePbxConfigAndApply"), std::move(token));
}

QCoro::Task<SaveFeedback> AccountConfigController::send(QString path, QString token)
{
    value(); // no document: fail before anything is sent
    Headers headers = ApiUtils::getAuthorizationHeader(token);
    state::LifetimeGuard::Watch alive = m_alive.watch();
    auto call = [this, path, alive](QString domain, Headers h, bool) -> QCoro::Task<json::Json> {
        if (alive.expired())
            throw ApiError(QStringLiteral("AccountConfigController is gone"));
        const json::Json body = json::write(*value());
        co_return co_await ApiUtils::post(domain, path, h, body);
    };
    const json::Json answer = co_await SessionApi::callWithRefresh(m_root, call, headers);
    co_return SaveFeedback::fromJson(answer);
}

} // namespace halix
