// The platform secret store itself. scripts/test runs it against gnome-keyring in a private
// D-Bus session; elsewhere it is skipped when no secret service answers.
#include "SecretServiceProbe.h"

#include <gtest/gtest.h>

namespace halix {
namespace {

TEST(KeychainStore, WritesReadsAndDeletesLoginPreferences)
{
    KeychainStore store(QStringLiteral("halix-test"));
    const QString key = QStringLiteral("login_preferences");
    const QString value = QStringLiteral(R"({"token":"a","refreshToken":"b","tokenType":4,"isClient":false})");
    if (const std::optional<QString> why = test::writeUnlessNoSecretService(store, key, value))
        GTEST_SKIP() << why->toStdString();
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
