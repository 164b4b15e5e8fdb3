/*
 * Answers from a hash of logos keyed by sandbox and asks the server only on a miss, so a repeated
 * load normally costs no request.
 */
#include "controllers/company/TreeChildImagesController.h"

#include "controllers/company/CompanyRequests.h"

namespace halix {

QCoro::Task<QByteArray> TreeChildImagesController::loadImage(QString sandbox)
{
    if (auto it = get().constFind(sandbox); it != get().constEnd())
        co_return *it;
    std::weak_ptr<bool> alive = m_alive;
    QByteArray bytes =
        co_await CompanyRequests::getBytes(m_root, CompanyRequests::sandboxPath(QStringLiteral("custom/getSandboxLogo/"), sandbox));
    // The controller may be destroyed while the request is pending; the caller still gets the
    // bytes, and only the caching is skipped.
    if (!alive.expired())
        update([&](QHash<QString, QByteArray>& images) { images.insert(sandbox, bytes); });
    co_return bytes;
}

void TreeChildImagesController::clear(const QString& sandbox)
{
    if (get().contains(sandbox))
        update([&](QHash<QString, QByteArray>& images) { images.remove(sandbox); });
}

} // namespace halix
