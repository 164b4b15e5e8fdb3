#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace halix {

// A failed operation of the secret store; its text names the store's error, never a value.
class SecretStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The platform's per-user secret store: text values by key. Each operation throws
// SecretStoreError when the store fails.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Nothing when the key is absent.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Deleting an absent key succeeds.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace halix
