#pragma once

#include "utils/KeychainStore.h"

#include "support/RunTask.h"

#include <QString>

#include <memory>
#include <optional>

namespace halix::test {

// Writes `value` under `key` in the platform secret store. Gives why it could not when no secret
// service answers (no D-Bus session, a store that refuses, a locked keyring with nobody to unlock
// it), for the test to be skipped; nothing when the value was written.
inline std::optional<QString> writeUnlessNoSecretService(KeychainStore& store, const QString& key, const QString& value)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QStringLiteral("no D-Bus session: no secret service to test against");
    // A locked keyring with nobody to unlock it never answers: give it a few seconds.
    auto probe = std::make_shared<std::optional<QString>>();
    [](KeychainStore& store, QString key, QString value,
       std::shared_ptr<std::optional<QString>> outcome) -> QCoro::Task<> {
        try {
            co_await store.write(key, value);
            *outcome = QString();
        } catch (const SecretStoreError& e) {
            *outcome = QString::fromUtf8(e.what());
        }
    }(store, key, value, probe);
    if (!waitUntil([&] { return probe->has_value(); }))
        return QStringLiteral("the secret service did not answer");
    if (!(*probe)->isEmpty())
        return QStringLiteral("no secret service reachable: ") + **probe;
    return std::nullopt;
}

} // namespace halix::test
