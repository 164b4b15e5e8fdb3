#pragma once

#include "utils/SecureStorageManager.h"

#include <QHash>
#include <QStringList>

#include <chrono>
#include <memory>

namespace halix::test {

// An in-memory secret store whose next operations can be made to fail.
class FakeSecretStore : public SecretStore
{
public:
    QHash<QString, QString> values;
    int failuresLeft = 0; // the next this many operations fail
    int calls = 0;

    QCoro::Task<> write(QString key, QString value) override
    {
        failIfScripted();
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        failIfScripted();
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> remove(QString key) override
    {
        failIfScripted();
        values.remove(key);
        co_return;
    }

private:
    void failIfScripted()
    {
        ++calls;
        if (failuresLeft > 0) {
            --failuresLeft;
            throw SecretStoreError("store unavailable (attempt " + std::to_string(calls) + ")");
        }
    }
};

// Installs a storage manager over a fake store for the test's lifetime; its pauses are
// recorded and take no time.
class FakeSecureStorage
{
public:
    FakeSecureStorage() : store(std::make_shared<FakeSecretStore>()), pauses(std::make_shared<QList<int>>())
    {
        auto recorded = pauses;
        m_previous = SecureStorageManager::replaceInstance(
            std::make_unique<SecureStorageManager>(store, [recorded](std::chrono::milliseconds delay) -> QCoro::Task<> {
                recorded->append(int(delay.count()));
                co_return;
            }));
    }
    ~FakeSecureStorage() { SecureStorageManager::replaceInstance(std::move(m_previous)); }

    std::shared_ptr<FakeSecretStore> store;
    std::shared_ptr<QList<int>> pauses;

private:
    std::unique_ptr<SecureStorageManager> m_previous;
};

} // namespace halix::test
