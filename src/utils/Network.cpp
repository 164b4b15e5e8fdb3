#include "utils/Network.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace halix {

QNetworkAccessManager& sharedNetworkManager()
{
    static QNetworkAccessManager* manager = [] {
        auto* m = new QNetworkAccessManager;
        m->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        return m;
    }();
    return *manager;
}

int transferTimeoutMs()
{
    constexpr int kDefault = 30000;
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("HALIX_TRANSFER_TIMEOUT_MS", &ok);
    return ok && value > 0 ? value : kDefault;
}

} // namespace halix
