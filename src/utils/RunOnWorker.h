#pragma once

#include "models/json/Json.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>

namespace halix {

// Runs `work` on a worker thread and resumes the caller from its event loop with what the work
// gave, or throws what it threw. A JSON text read there does not leave its parser's buffers with
// the thread.
template <class Work> QCoro::Task<std::invoke_result_t<Work&>> runOnWorker(Work work)
{
    using Result = std::invoke_result_t<Work&>;
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
    };
    // A watcher reports from the event loop even a work that ended at once.
    QFutureWatcher<Outcome> watcher;
    watcher.setFuture(QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        json::releaseKeptParser();
        return outcome;
    }));
    co_await qCoro(&watcher, &QFutureWatcher<Outcome>::finished);
    Outcome outcome = watcher.future().takeResult();
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}

} // namespace halix
