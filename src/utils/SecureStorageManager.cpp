/*
 * Runs writes, reads and one deletion against a secret store, each wrapped as a callable that
 * withRetries invokes afresh for every attempt. Failures derived from std::exception end there as
 * console lines, and callers learn the outcome from a bool or an optional, or not at all for the
 * deletion. Each operation copies the store and the sleeper before it first suspends, so one under
 * way no longer touches the manager, which replaceInstance may have swapped out.
 */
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

// Up to four attempts, 100 ms apart: after each failure its error, the retry line unless it was
// the last, then the pause. True once an attempt succeeded.
QCoro::Task<bool> withRetries(std::function<QCoro::Task<>()> attempt, SecureStorageManager::Sleeper sleep,
                              QString retryLine)
{
    for (int n = 1; n <= SecureStorageManager::kAttempts; ++n) {
        // The language forbids co_await inside a catch handler, so the error text is carried out
        // of it for the pause below.
        std::optional<std::string> error;
        try {
            co_await attempt();
            co_return true;
        } catch (const std::exception& e) {
            error = e.what();
        }
        Console::write(QString::fromStdString(*error));
        if (n < SecureStorageManager::kAttempts)
            Console::write(retryLine);
        co_await sleep(SecureStorageManager::kRetryDelay);
    }
    co_return false;
}

// Parameters are taken by value so that the coroutine's frame keeps the store and the result
// holder alive while the read is suspended.
QCoro::Task<> readInto(std::shared_ptr<SecretStore> store, QString key, std::shared_ptr<std::optional<QString>> value)
{
    *value = co_await store->read(key);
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
    // After a null `manager`, the next instance() builds one over the keychain store again.
    // References got from instance() die with the returned pointer.
    return std::exchange(shared(), std::move(manager));
}

QCoro::Task<bool> SecureStorageManager::write(QString key, QString value)
{
    std::shared_ptr<SecretStore> store = m_store;
    std::function<QCoro::Task<>()> attempt = [store, key, value] { return store->write(key, value); };
    const bool stored = co_await withRetries(std::move(attempt), m_sleep, QStringLiteral("Retrying to write ") + key);
    // A value that was not kept (a "remember me" among them) is not lost in silence: the
    // caller reports it too.
    if (!stored)
        Console::write(QStringLiteral("Echec de l'enregistrement de ") + key);
    co_return stored;
}

QCoro::Task<std::optional<QString>> SecureStorageManager::read(QString key)
{
    // An attempt yields no result of its own, so the text travels through this shared holder. An
    // absent key is a success that leaves it empty.
    auto value = std::make_shared<std::optional<QString>>();
    std::shared_ptr<SecretStore> store = m_store;
    std::function<QCoro::Task<>()> attempt = [store, key, value] { return readInto(store, key, value); };
    const bool found = co_await withRetries(std::move(attempt), m_sleep, QStringLiteral("Retrying to read ") + key);
    co_return found ? *value : std::nullopt;
}

QCoro::Task<> SecureStorageManager::deleteLoginPreferences()
{
    std::shared_ptr<SecretStore> store = m_store;
    std::function<QCoro::Task<>()> attempt = [store] { return store->remove(QStringLiteral("login_preferences")); };
    co_await withRetries(std::move(attempt), m_sleep, QStringLiteral("Retrying to delete login_preferences"));
}

} // namespace halix
