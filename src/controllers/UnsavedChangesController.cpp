/*
 * Decides whether a step that drops the site's document may go on. It asks the installed dialog
 * about unsaved edits, saves them with the site's token if told to, and reports the outcome as a
 * notification. Both the dialog and the save suspend it, so the container is checked again after
 * each.
 */
#include "controllers/UnsavedChangesController.h"

#include "controllers/AccountConfigController.h"
#include "controllers/LoginController.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"

#include <QPointer>

namespace halix {

QCoro::Task<bool> UnsavedChangesController::confirmLeave()
{
    const QPointer<state::Container> root = &m_root;
    AccountConfigController& store = m_root.get(accountConfigControllerProvider);
    // This copy shares ownership, so the dialog lives through ask() even if the holder's value is
    // replaced meanwhile.
    const std::shared_ptr<UnsavedChangesDialog> dialog = get();
    if (!store.hasUnsavedChanges() || !dialog)
        co_return true;
    const UnsavedChoice choice = co_await dialog->ask();
    if (choice == UnsavedChoice::stay)
        co_return false;
    // Only lets the step go on; the edits are not cleared here.
    if (choice == UnsavedChoice::discard)
        co_return true;
    if (!root)
        co_return false;
    // Read after the answer, since the site session may have closed or renewed its token while the
    // dialog was open.
    const std::optional<SiteLoggedInState> site = root->get(loginControllerProvider).siteState();
    if (!site) {
        NotificationUtils::displayError(*root);
        co_return false;
    }
    try {
        const SaveFeedback feedback = co_await store.save(site->token);
        if (feedback.result != 200) {
            if (root)
                NotificationUtils::displayError(*root);
            co_return false;
        }
    } catch (const ApiError&) {
        if (root) // the REST client wrote its console line
            NotificationUtils::displayError(*root);
        co_return false;
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("Erreur lors de la sauvegarde : ") + QString::fromUtf8(e.what()));
        if (root)
            NotificationUtils::displayError(*root);
        co_return false;
    }
    // The document is stored by now, so the answer is true even when no container is left to
    // notify.
    if (root)
        NotificationUtils::displaySuccess(*root, QStringLiteral("notifications.success.save"));
    co_return true;
}

} // namespace halix
