#include "utils/PreferencesUtils.h"

#include "utils/SecureStorageManager.h"

namespace halix {

QCoro::Task<> PreferencesUtils::addPreference(QString key, QString value)
{
    co_await SecureStorageManager::instance().write(std::move(key), std::move(value));
}

QCoro::Task<std::optional<QString>> PreferencesUtils::getPreference(QString key)
{
    co_return co_await SecureStorageManager::instance().read(std::move(key));
}

QCoro::Task<> PreferencesUtils::addSecuredPreference(QString value)
{
    co_await SecureStorageManager::instance().write(PreferenceKeys::loginPreferences, std::move(value));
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
