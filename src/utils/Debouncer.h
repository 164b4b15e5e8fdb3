#pragma once

#include <functional>
#include <memory>

namespace halix {

// Runs only the last action given to `run`, once the calls have been quiet for the delay
// (300 ms). Destroying the debouncer drops a pending action.
class Debouncer
{
public:
    // The one-shot timer behind it; tests give a manual one.
    class Timer
    {
    public:
        virtual ~Timer() = default;
        virtual void start(int milliseconds, std::function<void()> fire) = 0;
        virtual void stop() = 0;
    };

    static constexpr int kDelayMs = 300;

    explicit Debouncer(std::unique_ptr<Timer> timer = nullptr);
    ~Debouncer();
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    int milliseconds() const { return kDelayMs; }

    // Puts another timer behind it (tests give a manual one); a pending action is dropped.
    void setTimer(std::unique_ptr<Timer> timer);

    // Cancels the pending action, if any, and schedules `action` after the delay.
    void run(std::function<void()> action);

    // Drops the pending action.
    void cancel();

    bool isPending() const { return m_pending; }

private:
    std::unique_ptr<Timer> m_timer;
    bool m_pending = false;
};

} // namespace halix
