/*
 * Holds back an action until calls stop, on a replaceable one-shot timer whose callback owns the
 * action.
 */
#include "utils/Debouncer.h"

#include <QTimer>

namespace halix {

namespace {
class QtTimer : public Debouncer::Timer
{
public:
    QtTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Moved out before the call, because the action may start this timer again and so
            // replace `m_fire` while it runs.
            auto fire = std::move(m_fire);
            m_fire = nullptr;
            if (fire)
                fire();
        });
    }
    void start(int milliseconds, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        m_timer.start(milliseconds);
    }
    void stop() override
    {
        m_timer.stop();
        m_fire = nullptr;
    }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};
} // namespace

Debouncer::Debouncer(std::unique_ptr<Timer> timer) : m_timer(timer ? std::move(timer) : std::make_unique<QtTimer>()) {}

Debouncer::~Debouncer()
{
    // The timer's callback captures `this`, so it must not outlive the debouncer.
    cancel();
}

void Debouncer::setTimer(std::unique_ptr<Timer> timer)
{
    cancel();
    if (timer)
        m_timer = std::move(timer);
}

void Debouncer::run(std::function<void()> action)
{
    m_timer->stop();
    m_pending = true;
    m_timer->start(kDelayMs, [this, action = std::move(action)] {
        // Cleared first, so that an action calling `run` again leaves the new one marked as
        // pending.
        m_pending = false;
        action();
    });
}

void Debouncer::cancel()
{
    m_timer->stop();
    m_pending = false;
}

} // namespace halix
