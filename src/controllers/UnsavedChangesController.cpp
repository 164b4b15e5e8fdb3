#include "controllers/UnsavedChangesController.h"

#include "controllers/AccountConfigController.h"
#include "controllers/LoginController.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"

namespace halix {

QCoro::Task<bool> UnsavedChangesController::confirmLeave()
{
    AccountConfigController& store = m_root.get(accountConfigControllerProvider);
    const std::shared_ptr<UnsavedChangesDialog> dialog = get();
    if (!store.hasUnsavedChanges() || !dialog)
        co_return true;
    const UnsavedChoice choice = co_await dialog->ask();
    if (choice == UnsavedChoice::stay)
        co_return false;
    if (choice == UnsavedChoice::discard)
        co_return true;
    const std::optional<SiteLoggedInState> site = m_root.get(loginControllerProvider).siteState();
    if (!site) {
        NotificationUtils::displayError();
        co_return false;
    }
    try {
        const SaveFeedback feedback = co_await store.save(site->token);
        if (feedback.result != 200) {
            NotificationUtils::displayError();
            co_return false;
        }
    } catch (const ApiError&) {
        NotificationUtils::displayError(); // the REST client wrote its console line
        co_return false;
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("Erreur lors de la sauvegarde : ") + QString::fromUtf8(e.what()));
        NotificationUtils::displayError();
        co_return false;
    }
    NotificationUtils::displaySuccess(QStringLiteral("notifications.success.save"));
    co_return true;
}

} // namespace halix
