/*
 * Builds one-action confirmation dialogs from an Options value and runs the caller's action when
 * the button is tapped. A shared builder makes the dialog and its button, a synchronous or
 * asynchronous wrapper connects the tap, and the public functions either open the result so that
 * it deletes itself on close or hand it to AskDialog and await the answer. The dialog is accepted
 * here once the action reports true, so an action that returns false leaves it open. The preset
 * functions fill in Options and open nothing.
 */
#include "components/dialogs/ConfirmDialog.h"

#include "components/AskDialog.h"
#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "utils/Console.h"
#include "utils/Tasks.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace halix::ui {

namespace {

// The action may still be suspended when the dialog is destroyed, so dialog and button are held as
// QPointers and tested again after the await. The action is taken by value so that it and its
// captures live in the coroutine frame until the task ends.
QCoro::Task<> runAction(QPointer<ConfirmationDialog> dialog, QPointer<LabeledActionButton> button,
                        std::function<QCoro::Task<bool>()> action)
{
    if (button)
        button->setEnabled(false);
    bool done = false;
    try {
        done = co_await action();
    } catch (const std::exception& e) {
        // The exception is logged and done stays false, so a throwing action ends like one that
        // returned false and the button comes back.
        Console::write(QStringLiteral("ConfirmDialog action error : ") + QString::fromUtf8(e.what()));
    }
    if (done) {
        if (dialog)
            dialog->accept();
    } else if (button) {
        button->setEnabled(true);
    }
}

// The dialog and its action, not yet connected.
std::pair<ConfirmationDialog*, LabeledActionButton*> build(const ConfirmDialog::Options& options, QWidget* parent)
{
    auto* button = new LabeledActionButton(options.actionKey, true, options.actionIcon.value_or(options.icon),
                                           options.actionColor.value_or(options.color));
    if (!options.actionObjectName.isEmpty())
        button->setObjectName(options.actionObjectName);
    auto* icon = new IconLabel(options.icon, color(colors::lightGrey), QSize(24, 24));
    ConfirmationDialog* dialog =
        options.content
            ? new ConfirmationDialog(icon, options.title, options.content, {button}, options.color, parent)
            : ConfirmationDialog::Text({button}, icon, options.message, options.title, options.color, parent);
    if (!options.objectName.isEmpty())
        dialog->setObjectName(options.objectName);
    dialog->setClosesOnClickBeside(options.closesOnClickBeside);
    return {dialog, button};
}

// The dialog whose action runs `action` and accepts it when that returns true.
ConfirmationDialog* withAction(const ConfirmDialog::Options& options, QWidget* parent, std::function<bool()> action)
{
    const auto [dialog, button] = build(options, parent);
    QPointer<ConfirmationDialog> guard(dialog);
    // With the dialog as context object the connection ends with it. The guard is read after the
    // action has returned, since the action may itself have destroyed the dialog.
    QObject::connect(button, &LabeledActionButton::tapped, dialog, [guard, action = std::move(action)] {
        if (action() && guard)
            guard->accept();
    });
    return dialog;
}

// The dialog whose action runs the task of `action`, disabled while it runs.
ConfirmationDialog* withAsyncAction(const ConfirmDialog::Options& options, QWidget* parent,
                                    std::function<QCoro::Task<bool>()> action)
{
    const auto [dialog, button] = build(options, parent);
    QPointer<ConfirmationDialog> guard(dialog);
    QPointer<LabeledActionButton> buttonGuard(button);
    QObject::connect(button, &LabeledActionButton::tapped, dialog, [guard, buttonGuard, action = std::move(action)] {
        // A QCoro task starts running at once, so runAction has disabled the button before the
        // first tap's handler returns; a later tap then stops here.
        if (!buttonGuard || !buttonGuard->isEnabled())
            return;
        startDetached(runAction(guard, buttonGuard, action), guard.data());
    });
    return dialog;
}

// The pointer returned is valid until the dialog closes. QDialog::open does not block, so callers
// get it while the dialog is still showing.
ConfirmationDialog* openDeletedOnClose(ConfirmationDialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace

ConfirmDialog::Options ConfirmDialog::deletion(const Message& message)
{
    Options options;
    options.title = translate(QStringLiteral("shared.deletion"));
    options.message = message;
    options.actionKey = QStringLiteral("shared.delete");
    options.icon = SVGIcon::trash;
    options.color = color(colors::error);
    return options;
}

Message ConfirmDialog::deletionMessage(const QString& record)
{
    return Message::naming(translate(QStringLiteral("shared.confirm_delete_of")), record);
}

ConfirmDialog::Options ConfirmDialog::deletionOf(const QString& record)
{
    return deletion(deletionMessage(record));
}

ConfirmDialog::Options ConfirmDialog::reset(const QString& what, const Icon& icon)
{
    Options options;
    options.title = translate(QStringLiteral("shared.reset"));
    // The name is joined into the text itself, not passed as a named record the way
    // deletionMessage does it.
    options.message =
        translate(QStringLiteral("shared.confirm_reset")) + QStringLiteral(" \"") + what + QLatin1Char('"');
    options.actionKey = QStringLiteral("shared.validate");
    options.icon = icon;
    options.actionIcon = SVGIcon::check;
    return options;
}

ConfirmationDialog* ConfirmDialog::open(const Options& options, QWidget* parent, std::function<bool()> action)
{
    return openDeletedOnClose(withAction(options, parent, std::move(action)));
}

ConfirmationDialog* ConfirmDialog::openAsync(const Options& options, QWidget* parent,
                                             std::function<QCoro::Task<bool>()> action)
{
    return openDeletedOnClose(withAsyncAction(options, parent, std::move(action)));
}

// Options and action are taken by value because references could dangle once the coroutine
// suspends; parent is used before the first suspension.
QCoro::Task<bool> ConfirmDialog::ask(Options options, QWidget* parent, std::function<bool()> action)
{
    auto asking = AskDialog::accepted(withAction(options, parent, std::move(action)));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> ConfirmDialog::askAsync(Options options, QWidget* parent, std::function<QCoro::Task<bool>()> action)
{
    auto asking = AskDialog::accepted(withAsyncAction(options, parent, std::move(action)));
    co_return co_await std::move(asking);
}

} // namespace halix::ui
