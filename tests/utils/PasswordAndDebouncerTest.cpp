/*
 * Checks the length and alphabet of generated passwords, and that a Debouncer runs only the last
 * action handed to it, once its delay is over. Two of the Debouncer tests use a ManualTimer, where
 * the delay passes when the test calls elapse(); the last one waits for the real timer.
 */
#include "support/ConsoleCapture.h"
#include "support/ManualTimer.h"
#include "utils/Debouncer.h"
#include "utils/PasswordUtils.h"

#include <gtest/gtest.h>

#include <QSet>

namespace halix {
namespace {

TEST(PasswordUtils, LengthAndAlphabet)
{
    const QString digits = PasswordUtils::generatePassword(4, true);
    ASSERT_EQ(digits.size(), 4);
    for (QChar c : digits)
        EXPECT_TRUE(c >= QLatin1Char('0') && c <= QLatin1Char('9')) << digits.toStdString();

    EXPECT_EQ(PasswordUtils::generatePassword(11).size(), 11);
    EXPECT_TRUE(PasswordUtils::generatePassword(0).isEmpty());

    // Over many draws every one of the 62 characters appears, and nothing else.
    QSet<QChar> seen;
    // 200 passwords of 32 characters are 6400 draws, about 103 for each of the 62 characters if
    // they are equally likely, so a missing one is no accident.
    for (int i = 0; i < 200; ++i) {
        for (QChar c : PasswordUtils::generatePassword(32)) {
            EXPECT_TRUE(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
                << QString(c).toStdString();
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 62);
    EXPECT_NE(PasswordUtils::generatePassword(11), PasswordUtils::generatePassword(11));
}

using test::ManualTimer;

TEST(Debouncer, OnlyTheLastActionRunsAfterTheDelay)
{
    // The state is shared with the timer, so it can still be read once the debouncer that owns the
    // timer is gone.
    auto timer = std::make_shared<ManualTimer::State>();
    QStringList ran;
    {
        Debouncer debouncer(std::make_unique<ManualTimer>(timer));
        debouncer.run([&] { ran << "a"; });
        debouncer.run([&] { ran << "b"; });
        debouncer.run([&] { ran << "c"; });
        // Each run starts the timer afresh, which pushes the pending action's moment back.
        EXPECT_EQ(timer->starts, 3);
        EXPECT_EQ(timer->lastDelay, 300);
        EXPECT_TRUE(ran.isEmpty());
        ASSERT_TRUE(timer->elapse());
        EXPECT_EQ(ran, QStringList{"c"});
        EXPECT_FALSE(debouncer.isPending());

        // Left pending on purpose when the scope ends.
        debouncer.run([&] { ran << "d"; });
    }
    // Going away dropped the pending action.
    EXPECT_FALSE(timer->fire);
    EXPECT_EQ(ran, QStringList{"c"});
}

TEST(Debouncer, AnotherTimerDropsThePendingAction)
{
    Debouncer debouncer;
    QStringList ran;
    debouncer.run([&] { ran << "real"; });
    const auto timer = ManualTimer::install(debouncer);
    EXPECT_FALSE(debouncer.isPending());
    debouncer.run([&] { ran << "manual"; });
    ASSERT_TRUE(timer->elapse());
    test::processEvents();
    EXPECT_EQ(ran, QStringList{"manual"});
}

TEST(Debouncer, RealTimerFiresOnce)
{
    Debouncer debouncer;
    int a = 0;
    int b = 0;
    debouncer.run([&] { ++a; });
    debouncer.run([&] { ++b; });
    ASSERT_TRUE(test::waitUntil([&] { return b == 1; }, 3000));
    // Gives a second firing, or a late first action, the chance to show before the counts are
    // read.
    test::processEvents();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

} // namespace
} // namespace halix
