#pragma once

#include <QCoroTask>

#include <functional>

class QObject;
class QWidget;

namespace halix::ui {

// Starts the task that `start` makes with `button` disabled until it ends, so that one press
// sends one request; a press while disabled starts nothing. The button comes back when the task
// ends, failed or not, if it still exists; the task's effects end with `context`.
void runWhileDisabled(QWidget* button, const std::function<QCoro::Task<>()>& start, QObject* context);

} // namespace halix::ui
