/*
 * Provides the shared network manager, the two time limits, read from the environment at each
 * call, and the text for an oversized answer.
 */
#include "utils/Network.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace halix {

namespace {
// A deployment setting that holds a positive whole number, or `fallback`.
int positiveSetting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // An unset variable, "abc", "0" and "-5" all give the fallback.
    return ok && value > 0 ? value : fallback;
}
} // namespace

QNetworkAccessManager& sharedNetworkManager()
{
    // Created on first use and not deleted, so no destructor runs during static teardown.
    static QNetworkAccessManager* manager = [] {
        auto* m = new QNetworkAccessManager;
        m->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        return m;
    }();
    return *manager;
}

int transferTimeoutMs()
{
    return positiveSetting("HALIX_TRANSFER_TIMEOUT_MS", 30000);
}

int requestDeadlineMs()
{
    return positiveSetting("HALIX_REQUEST_DEADLINE_MS", kRequestDeadlineMs);
}

QString answerTooLarge(qint64 maxBytes)
{
    return QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
}

} // namespace halix
