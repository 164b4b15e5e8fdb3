#include "components/AskDialog.h"

#include <QTimer>

#include <coroutine>
#include <memory>

namespace halix::ui {

namespace {

// Opens a dialog on suspension and resumes its coroutine once the dialog finished or went, on a
// later event-loop turn: by then done() has returned and the dialog is hidden.
class FinishAwaiter
{
public:
    explicit FinishAwaiter(QDialog* dialog) : m_dialog(dialog) {}

    bool await_ready() const noexcept { return !m_dialog; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Lives until the resume, whatever happens to the dialog. The outcome is shared, not
        // kept in the awaiter: the dialog's deletion, after the resume, still reaches `end`.
        auto* relay = new QObject;
        const std::shared_ptr<Outcome> outcome = m_outcome;
        const auto end = [outcome, relay, awaiting](bool finished) {
            if (outcome->ended)
                return;
            outcome->ended = true;
            outcome->finished = finished;
            QTimer::singleShot(0, relay, [relay, awaiting] {
                relay->deleteLater();
                awaiting.resume();
            });
        };
        QObject::connect(m_dialog, &QDialog::finished, relay, [end] { end(true); });
        QObject::connect(m_dialog, &QObject::destroyed, relay, [end] { end(false); });
        m_dialog->open();
    }

    bool await_resume() const noexcept { return m_outcome->finished; }

private:
    struct Outcome
    {
        bool ended = false;
        bool finished = false;
    };
    QPointer<QDialog> m_dialog;
    std::shared_ptr<Outcome> m_outcome = std::make_shared<Outcome>();
};

} // namespace

QCoro::Task<bool> AskDialog::finish(QDialog* dialog)
{
    if (!dialog)
        co_return false;
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    FinishAwaiter awaiter(dialog);
    co_return co_await awaiter;
}

QCoro::Task<bool> AskDialog::accepted(QDialog* dialog)
{
    const auto read = [](QDialog& shown) { return shown.result() == QDialog::Accepted; };
    auto asking = answer(dialog, read);
    co_return co_await std::move(asking);
}

} // namespace halix::ui
