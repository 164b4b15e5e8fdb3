// The platform secret store itself. scripts/test runs it against gnome-keyring in a private
// D-Bus session; elsewhere it is skipped when no secret service answers.
#include "utils/KeychainStore.h"
#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include "support/RunTask.h"

namespace halix {
namespace {

TEST(KeychainStore, WritesReadsAndDeletesLoginPreferences)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no D-Bus session: no secret service to test against";
    KeychainStore store(QStringLiteral("halix-test"));
    const QString key = QStringLiteral("login_preferences");
    const QString value = QStringLiteral(R"({"token":"a","refreshToken":"b","tokenType":4,"isClient":false})");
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
    if (!test::waitUntil([&] { return probe->has_value(); }, 10000))
        GTEST_SKIP() << "the secret service did not answer";
    if (!(*probe)->isEmpty())
        GTEST_SKIP() << "no secret service reachable: " << (*probe)->toStdString();
    EXPECT_EQ(test::runTask(store.read(key)), value);
    const QString changed = value + QStringLiteral(" é");
    test::runTask(store.write(key, changed));
    EXPECT_EQ(test::runTask(store.read(key)), changed);
    test::runTask(store.remove(key));
    EXPECT_EQ(test::runTask(store.read(key)), std::nullopt);
    // Deleting again is not a failure.
    EXPECT_NO_THROW(test::runTask(store.remove(key)));
}

} // namespace
} // namespace halix
