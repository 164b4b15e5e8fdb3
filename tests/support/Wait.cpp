/*
 * Waits by running the Qt event loop on the calling thread, so that timers, queued calls and
 * network replies can bring about the awaited state.
 */
#include "support/Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace halix::test {

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // The state is tested before the deadline, so a timeout of 0 still succeeds when it
        // already holds.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending; the pause keeps the loop from
        // spinning.
        if (!done())
            QThread::msleep(1);
    }
    return true;
}

testing::AssertionResult waitFor(const std::function<bool()>& done, const std::string& what, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    if (waitUntil(done, timeoutMs))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "waited " << waited.elapsed() / 1000 << " s for " << what << ", in vain";
}

void processEvents(int turns)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace halix::test
