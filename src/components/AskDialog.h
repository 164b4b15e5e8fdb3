#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QPointer>

#include <concepts>
#include <type_traits>

namespace halix::ui {

// The one way to ask a dialog and await its answer. The dialog is a heap dialog over its
// parent, opened window-modal with open() (no nested event loop). Its answer is read once it
// finished, while it still exists, and it is deleted after. A dialog that goes before it
// finishes (with its parent) gives no answer.
class AskDialog
{
public:
    // Whether `dialog` was accepted.
    static QCoro::Task<bool> accepted(QDialog* dialog);

    // What `read` takes from `dialog` once it finished, however it finished (`read` may look at
    // its result()); the empty value when the dialog went first.
    template <std::derived_from<QDialog> D, class Read>
    static auto answer(D* dialog, Read read) -> QCoro::Task<std::invoke_result_t<Read, D&>>
    {
        QPointer<D> guard(dialog);
        auto finishing = finish(dialog);
        const bool finished = co_await std::move(finishing);
        std::invoke_result_t<Read, D&> value{};
        if (finished && guard)
            value = read(*guard);
        if (guard)
            guard->deleteLater();
        co_return value;
    }

private:
    // Opens `dialog` and resumes on the event-loop turn after it finished (true) or went
    // (false). The dialog is not deleted on close.
    static QCoro::Task<bool> finish(QDialog* dialog);
};

} // namespace halix::ui
