/*
 * Checks how SecureStorageManager and the preference helpers built on it behave when the secret
 * store fails a set number of times. A test creates the fake storage, sets how many calls are to
 * fail, then opens a console capture and runs the call to its end. It compares the lines written,
 * the pauses asked for and what the store holds afterwards. The expectations rest on a limit of
 * four attempts: three failures still end in success, a fourth gives up.
 */
#include "support/ConsoleCapture.h"
#include "support/FakeSecretStore.h"
#include "support/NotificationRecorder.h"
#include "utils/PreferencesUtils.h"
#include "utils/SecureStorageManager.h"

#include <gtest/gtest.h>

#include "support/RunTask.h"

namespace halix {
namespace {

// Distinct text, so that searching the console lines for it shows whether the value itself was
// written there.
const QString kSecret = QStringLiteral("s3cr3t-t0ken-value");

struct RetryCase
{
    const char* name;
    // How many store calls in a row fail before one succeeds; 4 uses up all the attempts.
    int failures;
    QStringList expectedLines; // in order
    // One entry for each failed attempt, the last one included.
    QList<int> expectedPauses;
};

// Builds the lines expected after a number of failures. The retry line follows the first three
// errors only: 2 failures give error, retry, error, retry, while 4 failures give seven lines that
// end with "attempt 4", as nothing is tried after it.
QStringList errorsAndRetries(int failures, const QString& retry)
{
    QStringList lines;
    for (int i = 1; i <= failures; ++i) {
        lines << QStringLiteral("store unavailable (attempt %1)").arg(i);
        if (i < 4)
            lines << retry;
    }
    return lines;
}

TEST(SecureStorageManager, WriteRetries)
{
    const QString retry = QStringLiteral("Retrying to write login_preferences");
    // With four failures there are four pauses but three retry lines: the pause also follows the
    // last failed attempt. The closing line is specific to writes; ReadRetries expects none.
    const RetryCase cases[] = {
        {"succeeds at once", 0, {}, {}},
        {"fails twice then succeeds", 2, errorsAndRetries(2, retry), {100, 100}},
        {"fails three times then succeeds", 3, errorsAndRetries(3, retry), {100, 100, 100}},
        {"fails four times and gives up",
         4,
         errorsAndRetries(4, retry) << QStringLiteral("Echec de l'enregistrement de login_preferences"),
         {100, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so that stored values, remaining failures and recorded pauses
        // do not carry over.
        test::FakeSecureStorage storage;
        storage.store->failuresLeft = c.failures;
        test::ConsoleCapture console;
        state::Container container;
        test::NotificationRecorder notifications(container);
        test::runTask(PreferencesUtils::addSecuredPreference(&container, kSecret));
        EXPECT_EQ(console.lines(), c.expectedLines) << c.name;
        // Only a value that was not kept is reported to the administrator.
        EXPECT_EQ(notifications.keys(),
                  c.failures < 4 ? QStringList{} : QStringList{QStringLiteral("notifications.error.remember_me")})
            << c.name;
        EXPECT_EQ(*storage.pauses, c.expectedPauses) << c.name;
        EXPECT_EQ(storage.store->values.contains(QStringLiteral("login_preferences")), c.failures < 4) << c.name;
        if (c.failures < 4) {
            EXPECT_EQ(storage.store->values.value(QStringLiteral("login_preferences")), kSecret) << c.name;
        }
        // Holds in the case that gives up too, where the error lines name the key but must not
        // show the value.
        EXPECT_FALSE(console.contains(kSecret)) << c.name;
    }
}

// The manager tells its caller whether the value was kept; the caller reports it.
TEST(SecureStorageManager, WriteTellsWhetherTheValueWasKept)
{
    // 3 is the highest count of failures that still succeeds and 4 the first that does not, so the
    // limit is checked from both sides.
    for (const int failures : {0, 3, 4}) {
        test::FakeSecureStorage storage;
        storage.store->failuresLeft = failures;
        test::ConsoleCapture console;
        state::Container container;
        test::NotificationRecorder notifications(container);
        const bool stored =
            test::runTask(SecureStorageManager::instance().write(QStringLiteral("language"), QStringLiteral("en")));
        EXPECT_EQ(stored, failures < 4) << failures;
        // Stays empty at 4 failures as well: the notification seen in WriteRetries comes from
        // PreferencesUtils, not from the manager.
        EXPECT_TRUE(notifications.keys().isEmpty()) << failures;
    }
}

TEST(SecureStorageManager, ReadRetries)
{
    const QString retry = QStringLiteral("Retrying to read companyDomain");
    const RetryCase cases[] = {
        {"succeeds at once", 0, {}, {}},
        {"fails once", 1, errorsAndRetries(1, retry), {100}},
        {"fails four times", 4, errorsAndRetries(4, retry), {100, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        test::FakeSecureStorage storage;
        // Put straight into the fake's map rather than written through the manager, so all the
        // failures are left for the read.
        storage.store->values.insert(QStringLiteral("companyDomain"), kSecret);
        storage.store->failuresLeft = c.failures;
        test::ConsoleCapture console;
        const auto value = test::runTask(SecureStorageManager::instance().read(QStringLiteral("companyDomain")));
        // Giving up yields the same empty result as an absent key; only the console lines tell the
        // two apart.
        EXPECT_EQ(value, c.failures < 4 ? std::optional(kSecret) : std::nullopt) << c.name;
        EXPECT_EQ(console.lines(), c.expectedLines) << c.name;
        EXPECT_EQ(*storage.pauses, c.expectedPauses) << c.name;
        EXPECT_FALSE(console.contains(kSecret)) << c.name;
    }
}

TEST(SecureStorageManager, AbsentKeyIsNotAFailure)
{
    test::FakeSecureStorage storage;
    test::ConsoleCapture console;
    EXPECT_EQ(test::runTask(SecureStorageManager::instance().read(QStringLiteral("language"))), std::nullopt);
    EXPECT_TRUE(console.lines().isEmpty());
    // A single call shows that an empty answer is taken as final and is not retried.
    EXPECT_EQ(storage.store->calls, 1);
}

TEST(SecureStorageManager, DeleteRetriesAndRemovesOnlyLoginPreferences)
{
    test::FakeSecureStorage storage;
    storage.store->values.insert(QStringLiteral("login_preferences"), kSecret);
    // A second key that must survive, to show that the deletion is limited to login_preferences.
    storage.store->values.insert(QStringLiteral("companyDomain"), QStringLiteral("example.com"));
    storage.store->failuresLeft = 1;
    test::ConsoleCapture console;
    test::runTask(PreferencesUtils::deleteSecuredPreference());
    EXPECT_EQ(console.lines(), (QStringList{"store unavailable (attempt 1)", "Retrying to delete login_preferences"}));
    EXPECT_FALSE(storage.store->values.contains(QStringLiteral("login_preferences")));
    EXPECT_TRUE(storage.store->values.contains(QStringLiteral("companyDomain")));
}

TEST(PreferencesUtils, SecuredPreferenceRoundTrip)
{
    test::FakeSecureStorage storage;
    EXPECT_EQ(test::runTask(PreferencesUtils::getSecuredPreference()), std::nullopt);
    // The write succeeds, so there is nothing to report and the container argument can be left
    // empty.
    test::runTask(PreferencesUtils::addSecuredPreference({}, QStringLiteral(R"({"token":"t"})")));
    EXPECT_EQ(storage.store->values.value(QStringLiteral("login_preferences")), QStringLiteral(R"({"token":"t"})"));
    EXPECT_EQ(test::runTask(PreferencesUtils::getSecuredPreference()), QStringLiteral(R"({"token":"t"})"));
    // Written with the constant and read back with the literal name, which also pins the text of
    // the key.
    test::runTask(PreferencesUtils::addPreference(PreferenceKeys::companyDomain, QStringLiteral("example.com")));
    EXPECT_EQ(test::runTask(PreferencesUtils::getPreference(QStringLiteral("companyDomain"))),
              QStringLiteral("example.com"));
}

} // namespace
} // namespace halix
