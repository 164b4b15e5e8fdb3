#pragma once

// The longest time the interface thread goes without turning its event loop while something runs:
// a timer of 1 ms notes the gap between its ticks.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

class StallMeter
{
public:
    StallMeter()
    {
        m_clock.start();
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_ticker.start();
        m_last = m_clock.nsecsElapsed();
    }

    // Turns the event loop until `done()` holds, then for `afterMs` more (the gap that holds a
    // handover is measured too); gives the longest gap in milliseconds.
    double runUntil(const std::function<bool()>& done, int afterMs = 0)
    {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const qint64 until = m_clock.nsecsElapsed() + qint64(afterMs) * 1'000'000;
        while (m_clock.nsecsElapsed() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        tick();
        return double(m_gap) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_gap = std::max(m_gap, now - m_last);
        m_last = now;
    }

    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_last = 0;
    qint64 m_gap = 0;
};
