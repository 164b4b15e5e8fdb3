#pragma once

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <coroutine>

namespace halix::test {

// Waits for the next timeout of a timer, started already or later. QCoro's signal awaiter
// binds the private-signal argument of QTimer::timeout to a null reference, which the
// undefined-behaviour sanitizer refuses, and its timer awaiter does not wait for a timer
// that is not running yet.
class NextTimeout
{
public:
    explicit NextTimeout(QTimer& timer) : m_timer(&timer) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_connection = QObject::connect(m_timer, &QTimer::timeout, m_timer, [this, waiting] {
            QObject::disconnect(m_connection);
            waiting.resume();
        });
    }
    void await_resume() const noexcept {}

private:
    QPointer<QTimer> m_timer;
    QMetaObject::Connection m_connection;
};

// The next timeout of `timer` (named awaiter: GCC 12 destroys a temporary built inside a
// co_await expression twice).
inline QCoro::Task<> nextTimeout(QTimer* timer)
{
    NextTimeout next(*timer);
    co_await next;
}

} // namespace halix::test
