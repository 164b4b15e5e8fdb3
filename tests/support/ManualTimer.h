#pragma once

#include "utils/Debouncer.h"

#include <functional>
#include <memory>

namespace halix::test {

// A debouncer timer that fires only when the test says so. The state outlives the timer, so a
// test keeps it after handing the timer over.
class ManualTimer : public Debouncer::Timer
{
public:
    struct State
    {
        std::function<void()> fire; // the started, not yet fired or stopped timer's action
        int starts = 0;
        int lastDelay = 0;

        bool pending() const { return static_cast<bool>(fire); }
        // Lets the delay pass: runs the pending action once. False when none was pending.
        bool elapse()
        {
            auto action = std::move(fire);
            fire = nullptr;
            if (!action)
                return false;
            action();
            return true;
        }
    };

    explicit ManualTimer(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    // A new manual timer for `target` (a debouncer or a field) and its state.
    template <class Target> static std::shared_ptr<State> install(Target& target)
    {
        auto state = std::make_shared<State>();
        if constexpr (requires { target.setDebounceTimer(nullptr); })
            target.setDebounceTimer(std::make_unique<ManualTimer>(state));
        else
            target.setTimer(std::make_unique<ManualTimer>(state));
        return state;
    }

    void start(int milliseconds, std::function<void()> fire) override
    {
        m_state->fire = std::move(fire);
        m_state->lastDelay = milliseconds;
        ++m_state->starts;
    }
    void stop() override { m_state->fire = nullptr; }

private:
    std::shared_ptr<State> m_state;
};

} // namespace halix::test
