/*
 * Guards a button against repeated presses: it is disabled before the task is made, and a wrapping
 * coroutine enables it again whether the task returns or throws.
 */
#include "components/RunWhileDisabled.h"

#include "utils/Tasks.h"

#include <QPointer>
#include <QWidget>

namespace halix::ui {

namespace {

// Both arguments are taken by value, so the coroutine keeps them while suspended.
QCoro::Task<> enableAfter(QCoro::Task<> task, QPointer<QWidget> button)
{
    try {
        co_await std::move(task);
    } catch (...) {
        if (button)
            button->setEnabled(true);
        throw;
    }
    if (button)
        button->setEnabled(true);
}

} // namespace

void runWhileDisabled(QWidget* button, const std::function<QCoro::Task<>()>& start, QObject* context)
{
    if (!button->isEnabled())
        return;
    button->setEnabled(false);
    QCoro::Task<> task = start();
    startDetached(enableAfter(std::move(task), QPointer<QWidget>(button)), context);
}

} // namespace halix::ui
