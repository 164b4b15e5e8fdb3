#pragma once

#include "support/ConsoleCapture.h"
#include "utils/Network.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>

namespace halix::test {

// Counts the answers the console's network manager finished while it lives, by request path,
// so that a test can wait for an answer it holds back instead of sleeping past it.
class FinishedAnswers
{
public:
    FinishedAnswers()
    {
        QObject::connect(&sharedNetworkManager(), &QNetworkAccessManager::finished, &m_context,
                         [this](QNetworkReply* reply) { ++m_counts[reply->url().path()]; });
    }

    int count(const QString& path) const { return m_counts.value(path); }

    // Runs the event loop until `count` answers to `path` finished, then lets the code that
    // awaited them run.
    bool waitFor(const QString& path, int count = 1, int timeoutMs = kWaitMs)
    {
        if (!waitUntil([&] { return m_counts.value(path) >= count; }, timeoutMs))
            return false;
        processEvents();
        return true;
    }

private:
    QObject m_context;
    QHash<QString, int> m_counts;
};

} // namespace halix::test
