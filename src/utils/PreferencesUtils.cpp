/*
 * Passes preferences to the shared secure storage manager under their keys. Only the remembered
 * sign-in looks at the result of its write, in order to show an error.
 */
#include "utils/PreferencesUtils.h"

#include "utils/NotificationUtils.h"
#include "utils/SecureStorageManager.h"

namespace halix {

QCoro::Task<> PreferencesUtils::addPreference(QString key, QString value)
{
    // The result of the write is dropped, so the caller cannot tell from the task whether the
    // value was kept.
    co_await SecureStorageManager::instance().write(std::move(key), std::move(value));
}

QCoro::Task<std::optional<QString>> PreferencesUtils::getPreference(QString key)
{
    co_return co_await SecureStorageManager::instance().read(std::move(key));
}

QCoro::Task<> PreferencesUtils::addSecuredPreference(QPointer<state::Container> container, QString value)
{
    const bool stored =
        co_await SecureStorageManager::instance().write(PreferenceKeys::loginPreferences, std::move(value));
    // The container may have been destroyed while the write was awaited, so the pointer is tested
    // after it, not before.
    if (!stored && container)
        NotificationUtils::displayError(*container, QStringLiteral("notifications.error.remember_me"));
}

QCoro::Task<std::optional<QString>> PreferencesUtils::getSecuredPreference()
{
    co_return co_await SecureStorageManager::instance().read(PreferenceKeys::loginPreferences);
}

QCoro::Task<> PreferencesUtils::deleteSecuredPreference()
{
    co_await SecureStorageManager::instance().deleteLoginPreferences();
}

} // namespace halix
