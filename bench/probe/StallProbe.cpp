// Loaded into a Qt program with LD_PRELOAD, it notes on stderr every time the program's interface
// thread went longer than HALIX_STALL_MS (20 by default) without turning its event loop: a timer
// of 5 ms on that thread writes "stall <gap ms> ending <wall clock ms>" when two of its ticks are
// further apart. It measures the program as the user meets it, under the real platform.
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

void startStallProbe()
{
    const int threshold =
        qEnvironmentVariableIsSet("HALIX_STALL_MS") ? qEnvironmentVariableIntValue("HALIX_STALL_MS") : 20;
    auto* clock = new QElapsedTimer;
    clock->start();
    auto* last = new qint64(0);
    auto* ticker = new QTimer(QCoreApplication::instance());
    ticker->setTimerType(Qt::PreciseTimer);
    ticker->setInterval(5);
    QObject::connect(ticker, &QTimer::timeout, [clock, last, threshold] {
        const qint64 now = clock->nsecsElapsed();
        const double gap = double(now - *last) / 1e6;
        *last = now;
        if (gap > threshold) {
            std::fprintf(stderr, "stall %.1f ending %lld\n", gap, qlonglong(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stderr);
        }
    });
    // The first tick starts from the event loop, not from the application's construction.
    QTimer::singleShot(0, ticker, [ticker, clock, last] {
        *last = clock->nsecsElapsed();
        ticker->start();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startStallProbe)
