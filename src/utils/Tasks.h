#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>

namespace halix {

// A failure of a task nobody awaits, written to the console. A REST failure was already
// written by the REST client and is not written twice.
void reportDetachedFailure(std::exception_ptr failure);

// How many tasks started with startDetached have not ended yet (the tests wait for them to
// end before the holders they use go away).
int detachedTasksRunning();

namespace detail {
// Counts a detached task from its start to its end.
class DetachedCount
{
public:
    DetachedCount();
    ~DetachedCount();
    DetachedCount(const DetachedCount&) = delete;
    DetachedCount& operator=(const DetachedCount&) = delete;
};

template <class T> struct DetachedThenOf
{
    using type = std::function<void(T)>;
};
template <> struct DetachedThenOf<void>
{
    using type = std::function<void()>;
};
template <class T> using DetachedThen = typename DetachedThenOf<T>::type;

template <class T>
QCoro::Task<> runDetached(QCoro::Task<T> task, QPointer<QObject> context, bool hasContext, DetachedThen<T> then)
{
    const DetachedCount counted;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (then && (!hasContext || context))
                then();
        } else {
            T value = co_await std::move(task);
            if (then && (!hasContext || context))
                then(std::move(value));
        }
    } catch (...) {
        reportDetachedFailure(std::current_exception());
    }
}
} // namespace detail

// Runs `task` on by itself. `then` receives its result on the thread of `context`, and only
// while `context` lives: what the task leads to ends with the object it was started for.
// A member coroutine of `context` checks its own `state::LifetimeGuard` after each await.
// An uncaught failure reaches the console.
template <class T> void startDetached(QCoro::Task<T> task, QObject* context, detail::DetachedThen<T> then = {})
{
    detail::runDetached<T>(std::move(task), QPointer<QObject>(context), true, std::move(then));
}

// For core holders, which are not QObjects: they guard their own work.
inline void startDetached(QCoro::Task<> task)
{
    detail::runDetached<void>(std::move(task), QPointer<QObject>(), false, {});
}

} // namespace halix
