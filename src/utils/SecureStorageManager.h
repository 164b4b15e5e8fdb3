#pragma once

#include "utils/SecretStore.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace halix {

// The console's one door to the secret store. Each operation makes up to four attempts
// 100 ms apart, writing the store's error (never a value) and a retry line to the console.
class SecureStorageManager
{
public:
    using Sleeper = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    static constexpr int kAttempts = 4;
    static constexpr std::chrono::milliseconds kRetryDelay{100};

    explicit SecureStorageManager(std::shared_ptr<SecretStore> store, Sleeper sleep = {});

    // The shared instance, over the platform store unless replaced.
    static SecureStorageManager& instance();
    // Replaces the shared instance (tests); returns the previous one.
    static std::unique_ptr<SecureStorageManager> replaceInstance(std::unique_ptr<SecureStorageManager> manager);

    // Completes when stored (true) or when it gave up (false).
    QCoro::Task<bool> write(QString key, QString value);
    // The stored text, or nothing when absent or when every attempt failed.
    QCoro::Task<std::optional<QString>> read(QString key);
    // Deletes "login_preferences".
    QCoro::Task<> deleteLoginPreferences();

private:
    std::shared_ptr<SecretStore> m_store;
    Sleeper m_sleep;
};

} // namespace halix
