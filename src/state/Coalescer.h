#pragma once

#include "state/LifetimeGuard.h"
#include <QObject>

#include <functional>
#include <memory>

namespace halix::state {

// Runs a callback once on the next event-loop turn however often it is scheduled in this
// one: a view observing several holders refreshes once per turn.
class Coalescer
{
public:
    explicit Coalescer(std::function<void()> callback) : m_callback(std::move(callback)) {}
    Coalescer(const Coalescer&) = delete;
    Coalescer& operator=(const Coalescer&) = delete;

    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            eventLoopContext(),
            [this, alive = m_alive.watch()] {
                if (alive.expired() || !m_pending)
                    return;
                m_pending = false;
                m_callback();
            },
            Qt::QueuedConnection);
    }

    bool pending() const { return m_pending; }

    // Runs a scheduled callback now (for example before a view is read).
    void flush()
    {
        if (!m_pending)
            return;
        m_pending = false;
        m_callback();
    }

private:
    static QObject* eventLoopContext();

    std::function<void()> m_callback;
    LifetimeGuard m_alive;
    bool m_pending = false;
};

} // namespace halix::state
