/*
 * Keeps the edited document beside the one last loaded or saved, and tells from the two whether
 * edits are pending. Both save methods go through send, which posts the current document and, on
 * success, makes the posted one the new point of comparison.
 */
#include "controllers/AccountConfigController.h"

#include "utils/ApiUtils.h"

namespace halix {

void AccountConfigController::load(std::shared_ptr<const models::AccountConfig> document)
{
    // Set before the value, so that observers told of the new document already find it
    // unsaved-free.
    m_saved = document;
    if (hasValue() && value() == document)
        notifyObservers(); // same document: the flag may still have changed
    else
        setValue(std::move(document));
}

bool AccountConfigController::hasUnsavedChanges() const
{
    if (!hasValue())
        return false;
    const auto& current = value();
    // The same object needs no comparison. Otherwise contents decide, so an edit that is undone by
    // hand counts as no change.
    if (current == m_saved)
        return false;
    return !m_saved || !current || !(*current == *m_saved);
}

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
    std::weak_ptr<bool> alive = m_alive;
    // The document of the last request sent: the one a success saved.
    auto sent = std::make_shared<std::shared_ptr<const models::AccountConfig>>();
    auto call = [this, path, alive, sent](QString domain, Headers h, bool) -> QCoro::Task<json::Json> {
        // The refresh wrapper may run this after the controller is destroyed, so the check must
        // come before value() is used.
        if (alive.expired())
            throw ApiError(QStringLiteral("AccountConfigController is gone"));
        *sent = value();
        const json::Json body = json::write(**sent);
        co_return co_await ApiUtils::post(domain, path, h, body);
    };
    const json::Json answer = co_await ApiUtils::callWithRefresh(m_root, call, headers);
    SaveFeedback feedback = SaveFeedback::fromJson(answer);
    if (feedback.result == 200 && !alive.expired() && *sent) {
        m_saved = *sent;
        notifyObservers();
    }
    co_return feedback;
}

} // namespace halix
