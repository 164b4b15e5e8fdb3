/*
 * Publishes an empty status for the sandbox first, then asks the server and fills in the text,
 * turning a failure into an absent text.
 */
#include "controllers/company/TreeTrunkStatusController.h"

#include "controllers/company/CompanyRequests.h"

namespace halix {

QCoro::Task<std::optional<QString>> TreeTrunkStatusController::getStatus(QString sandbox)
{
    const quint64 generation = ++m_generation;
    std::weak_ptr<bool> alive = m_alive;
    set(TrunkStatus{sandbox, std::nullopt});

    std::optional<QString> text;
    try {
        const json::Json answer = co_await CompanyRequests::send(
            m_root, QStringLiteral("GET"), CompanyRequests::sandboxPath(QStringLiteral("admin/getTrunkRegistration/"), sandbox));
        auto message = answer.find("message");
        if (message != answer.end() && message->is_string())
            text = json::toQString(message->get<std::string>());
    } catch (const std::exception&) {
        // shown as "no data"; the REST client wrote the failure
    }
    // Without a text nothing is set, because the status published before the request already has
    // none. The lifetime is checked before the member is read.
    if (!alive.expired() && generation == m_generation && text)
        set(TrunkStatus{sandbox, text});
    co_return text;
}

} // namespace halix
