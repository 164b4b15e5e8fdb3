#pragma once

#include "support/ConsoleCapture.h"

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace halix::test {

namespace detail {
template <class T> struct TaskOutcome
{
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
};

template <class T> QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}
} // namespace detail

// Runs the event loop until the task ended and gives its result, or rethrows its failure.
// (QCoro::waitFor never returns when the task throws.) Throws when it does not end in time.
template <class T> T runTask(QCoro::Task<T> task, int timeoutMs = kWaitMs)
{
    auto outcome = std::make_shared<detail::TaskOutcome<T>>();
    detail::capture(std::move(task), outcome);
    if (!waitUntil([&] { return outcome->done; }, timeoutMs))
        throw std::runtime_error("runTask: the task did not end in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

} // namespace halix::test
