#include "utils/SecureStorageManager.h"

#include "utils/Console.h"
#include "utils/KeychainStore.h"

#include <QCoroTimer>

namespace halix {

namespace {
std::unique_ptr<SecureStorageManager>& shared()
{
    static std::unique_ptr<SecureStorageManager> manager;
    return manager;
}

QCoro::Task<> sleepFor(std::chrono::milliseconds delay)
{
    co_await QCoro::sleepFor(delay);
}

// One failed attempt: the error, the retry line unless it was the last, then the pause.
QCoro::Task<> afterFailure(const SecureStorageManager::Sleeper& sleep, int attempt, const char* error,
                           const QString& retryLine)
{
    Console::write(QString::fromUtf8(error));
    if (attempt < SecureStorageManager::kAttempts)
        Console::write(retryLine);
    co_await sleep(SecureStorageManager::kRetryDelay);
}
} // namespace

SecureStorageManager::SecureStorageManager(std::shared_ptr<SecretStore> store, Sleeper sleep)
    : m_store(std::move(store)), m_sleep(sleep ? std::move(sleep) : Sleeper(&sleepFor))
{}

SecureStorageManager& SecureStorageManager::instance()
{
    auto& manager = shared();
    if (!manager)
        manager = std::make_unique<SecureStorageManager>(std::make_shared<KeychainStore>());
    return *manager;
}

std::unique_ptr<SecureStorageManager>
SecureStorageManager::replaceInstance(std::unique_ptr<SecureStorageManager> manager)
{
    return std::exchange(shared(), std::move(manager));
}

QCoro::Task<> SecureStorageManager::write(QString key, QString value)
{
    auto store = m_store;
    auto sleep = m_sleep;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        std::optional<std::string> error;
        try {
            co_await store->write(key, value);
            co_return;
        } catch (const std::exception& e) {
            error = e.what();
        }
        co_await afterFailure(sleep, attempt, error->c_str(), QStringLiteral("Retrying to write ") + key);
    }
}

QCoro::Task<std::optional<QString>> SecureStorageManager::read(QString key)
{
    auto store = m_store;
    auto sleep = m_sleep;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        std::optional<std::string> error;
        try {
            co_return co_await store->read(key);
        } catch (const std::exception& e) {
            error = e.what();
        }
        co_await afterFailure(sleep, attempt, error->c_str(), QStringLiteral("Retrying to read ") + key);
    }
    co_return std::nullopt;
}

QCoro::Task<> SecureStorageManager::deleteLoginPreferences()
{
    auto store = m_store;
    auto sleep = m_sleep;
    const QString key = QStringLiteral("login_preferences");
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        std::optional<std::string> error;
        try {
            co_await store->remove(key);
            co_return;
        } catch (const std::exception& e) {
            error = e.what();
        }
        co_await afterFailure(sleep, attempt, error->c_str(), QStringLiteral("Retrying to delete login_preferences"));
    }
}

} // namespace halix
