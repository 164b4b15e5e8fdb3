/*
 * Counts running detached tasks in an atomic, raised and lowered by DetachedCount's lifetime, and
 * turns their uncaught exceptions into console lines.
 */
#include "utils/Tasks.h"

#include "utils/ApiUtils.h"
#include "utils/Console.h"

#include <atomic>

namespace halix {

namespace {
std::atomic<int> running{0};
} // namespace

int detachedTasksRunning()
{
    return running.load();
}

detail::DetachedCount::DetachedCount()
{
    ++running;
}

detail::DetachedCount::~DetachedCount()
{
    --running;
}

void reportDetachedFailure(std::exception_ptr failure)
{
    try {
        // Rethrowing recovers the exception's type; `failure` must not be null.
        std::rethrow_exception(failure);
    } catch (const ApiError&) {
    } catch (const std::exception& e) {
        Console::write(QString::fromUtf8(e.what()));
    } catch (...) {
        Console::write(QStringLiteral("unknown error"));
    }
}

} // namespace halix
