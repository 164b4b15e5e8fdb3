#pragma once

#include <memory>

namespace halix::state {

// Tells work that resumes later (after an await, on a queued call) whether its owner still
// lives. The owner holds the guard; the work holds a watch taken from it.
class LifetimeGuard
{
public:
    class Watch
    {
    public:
        Watch() = default;
        bool expired() const { return m_flag.expired(); }
        explicit operator bool() const { return !expired(); }

    private:
        friend class LifetimeGuard;
        explicit Watch(std::weak_ptr<const bool> flag) : m_flag(std::move(flag)) {}
        std::weak_ptr<const bool> m_flag;
    };

    LifetimeGuard() = default;
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    Watch watch() const { return Watch(m_flag); }
    // Ends every watch now, before the owner's members go.
    void end() { m_flag.reset(); }

private:
    std::shared_ptr<const bool> m_flag = std::make_shared<const bool>(true);
};

} // namespace halix::state
