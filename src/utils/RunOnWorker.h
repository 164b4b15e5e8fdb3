#pragma once

#include "models/json/Json.h"
#include "utils/FreedMemory.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>

namespace halix {

// Runs `work` on a worker thread and resumes the caller from its event loop with what the work
// gave, or throws what it threw. What the work held (what it captured, the buffers of a JSON text's
// parser) is let go of on the worker, and the memory freed there is given back to the system before
// the caller resumes: of a large answer read there, only the result reaches the caller. The memory
// freed before (the buffers that received the answer) is given back before the work starts.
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
        FreedMemory::giveBackHere();
        Outcome outcome;
        {
            Work held = std::move(work);
            try {
                outcome.value.emplace(held());
            } catch (...) {
                outcome.failure = std::current_exception();
            }
        }
        json::releaseKeptParser();
        FreedMemory::giveBackHere();
        return outcome;
    }));
    co_await qCoro(&watcher, &QFutureWatcher<Outcome>::finished);
    Outcome outcome = watcher.future().takeResult();
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}

} // namespace halix
