/*
 * Ties the deletion dialog to a coroutine that turns any exception into false, so that the dialog
 * gets the outcome as a plain result.
 */
#include "pages/abstract/DataPage.h"

#include "components/dialogs/ConfirmDialog.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"

#include <QPointer>

namespace halix::ui {

namespace {

// Runs the deletion; notifies its outcome and says whether it succeeded (a failure is written).
QCoro::Task<bool> runDeletion(std::function<QCoro::Task<>()> remove, QPointer<state::Container> root)
{
    QString failure;
    bool failed = false;
    try {
        co_await remove();
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
        failure = QStringLiteral("unknown error");
    }
    // Handled after the try block, so both kinds of exception share one path.
    if (failed) {
        Console::write(failure);
        // The container may have gone while the deletion was awaited; the notification is then
        // skipped, but the outcome is still returned.
        if (root)
            NotificationUtils::displayDeleteError(*root);
        co_return false;
    }
    if (root)
        NotificationUtils::displayDeleteSuccess(*root);
    co_return true;
}

} // namespace

ConfirmationDialog* openDeleteDialog(const PageContext& context, const QString& itemText,
                                     std::function<QCoro::Task<>()> remove)
{
    ConfirmDialog::Options options = ConfirmDialog::deletionOf(itemText);
    options.objectName = QStringLiteral("deleteDialog");
    // A guarded pointer, since the dialog's action runs after this call has returned.
    const QPointer<state::Container> root = context.ref;
    return ConfirmDialog::openAsync(options, context.window, [remove, root] { return runDeletion(remove, root); });
}

} // namespace halix::ui
