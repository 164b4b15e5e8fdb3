/*
 * Pins the exact texts that DateTimeUtils gives for spoken durations, duration choices, clock
 * times and dates, and which date texts it accepts. Tests whose result contains translated words
 * run in a fixture that installs a small translation table and puts the earlier one back
 * afterwards. The others need no table, because their texts are made of digits and separators.
 * Spaces at the end of an expected text are part of what is checked.
 */
#include "utils/DateTimeUtils.h"
#include "i18n/Translation.h"

#include <gtest/gtest.h>

namespace halix {
namespace {

// Runs the duration texts against a small table so the expected texts are plain.
class DurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The installed table is shared by the whole process, so the current one is saved before
        // the assertion below can leave SetUp early. GoogleTest still calls TearDown in that case,
        // and it then has the right table to put back.
        m_previous = AppLocalizations::of();
        AppLocalizations table(QStringLiteral("en"));
        // Singular, plural, long and short forms all differ, so a wrongly chosen key shows up in
        // the text. In this table "ms" is the short plural of minute, not milliseconds.
        ASSERT_TRUE(table.loadFromJson(R"({
            "shared.hour": "hour", "shared.hours": "hours",
            "shared.minute": "minute", "shared.minutes": "minutes",
            "shared.second": "second", "shared.seconds": "seconds",
            "shared.hour.short": "h", "shared.hours.short": "hs",
            "shared.minute.short": "m", "shared.minutes.short": "ms",
            "shared.second.short": "s", "shared.seconds.short": "ss",
            "shared.unlimited": "Unlimited", "custom.none": "None"
        })"));
        AppLocalizations::install(table);
    }
    void TearDown() override { AppLocalizations::install(m_previous); }

private:
    AppLocalizations m_previous;
};

TEST_F(DurationTest, SpokenDurations)
{
    struct Case
    {
        qint64 seconds;
        bool shortForm;
        const char* expected;
    };
    // Hours and minutes bring their own trailing space, so 3600 ends in a blank. A part that is
    // zero is left out, except that a duration of 0 still reads "0 second", in the singular. 7322
    // is 2 x 3600 + 2 x 60 + 2 and shows all three plurals; 90000 stays "25 hours " because there
    // is no unit above the hour.
    const Case cases[] = {
        {0, false, "0 second"},
        {1, false, "1 second"},
        {2, false, "2 seconds"},
        {59, false, "59 seconds"},
        {60, false, "1 minute "},
        {120, false, "2 minutes "},
        {61, false, "1 minute 1 second"},
        {3600, false, "1 hour "},
        {3660, false, "1 hour 1 minute "},
        {3601, false, "1 hour 1 second"},
        {3661, false, "1 hour 1 minute 1 second"},
        {7322, false, "2 hours 2 minutes 2 seconds"},
        {90000, false, "25 hours "},
        {0, true, "0 s"},
        {120, true, "2 ms "},
        {3661, true, "1 h 1 m 1 s"},
        {7322, true, "2 hs 2 ms 2 ss"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeUtils::secondsToString(c.seconds, c.shortForm), QString::fromUtf8(c.expected))
            << c.seconds << (c.shortForm ? " short" : "");
}

TEST_F(DurationTest, IntervalChoices)
{
    // Both ends belong to the range: 0, 15, 30, 45 and 60 make five entries.
    const auto entries = DateTimeUtils::generateSecondsToStringInterval(0, 60, 15, true, true);
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0], (DurationEntry{0, "Unlimited", "Unlimited"}));
    EXPECT_EQ(entries[1].seconds, 15);
    EXPECT_EQ(entries[1].text, QStringLiteral("15 ss"));
    EXPECT_EQ(entries[4], (DurationEntry{60, "1 m ", "1 m "}));

    // The zero entry can read as a word instead of a duration: "Unlimited" above, or the text of
    // the key passed here. The next call asks for neither and gets "0 second".
    const auto custom = DateTimeUtils::generateSecondsToStringInterval(0, 10, 10, true, false, "custom.none");
    EXPECT_EQ(custom[0].text, QStringLiteral("None"));
    const auto plain = DateTimeUtils::generateSecondsToStringInterval(0, 10, 10, false, false);
    EXPECT_EQ(plain[0].text, QStringLiteral("0 second"));
    // A range whose last step overshoots stops below the maximum.
    EXPECT_EQ(DateTimeUtils::generateSecondsToStringInterval(5, 20, 10, false, false).size(), 2);
    // A step of 0 would never get from 0 to 10, so the result is an empty list.
    EXPECT_TRUE(DateTimeUtils::generateSecondsToStringInterval(0, 10, 0, false, false).isEmpty());
}

TEST_F(DurationTest, PickerExtraEntriesTakeTheLongFormAndKeepTheirPlace)
{
    const auto entries = DateTimeUtils::durationPickerEntries(0, 30, 10, true, false, "shared.unlimited", {20, 120, 5});
    QList<qint64> order;
    for (const auto& e : entries)
        order.append(e.seconds);
    // The extra 20 is already in the range, so it adds no second entry: it keeps its third place
    // and only its text changes to the long form. 120 and 5 are not in the range and follow it in
    // the order given, unsorted.
    EXPECT_EQ(order, (QList<qint64>{0, 10, 20, 30, 120, 5}));
    EXPECT_EQ(entries[1].text, QStringLiteral("10 ss"));
    EXPECT_EQ(entries[2].text, QStringLiteral("20 seconds"));
    EXPECT_EQ(entries[4].text, QStringLiteral("2 minutes "));
    EXPECT_EQ(entries[5].text, QStringLiteral("5 seconds"));
}

TEST(DateTimeUtils, DateAndTimeTexts)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9));
    struct Case
    {
        bool withDate;
        bool withTime;
        const char* expected;
    };
    // The " - " stands only between two parts that are both shown; with neither part the text is
    // empty.
    const Case cases[] = {
        {true, true, "05/03/2024 - 07:08:09"},
        {true, false, "05/03/2024"},
        {false, true, "07:08:09"},
        {false, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeUtils::dateTimeToString(moment, c.withDate, c.withTime), QLatin1String(c.expected));
    // Without flags both parts are shown. Day 25 cannot be taken for a month, which settles the
    // order of the two.
    EXPECT_EQ(DateTimeUtils::dateTimeToString(QDateTime(QDate(2024, 12, 25), QTime(23, 59, 0))),
              QStringLiteral("25/12/2024 - 23:59:00"));
}

TEST(DateTimeUtils, TwoDigitsAndClockTexts)
{
    EXPECT_EQ(DateTimeUtils::getTwoDigitsString(0), QStringLiteral("00"));
    EXPECT_EQ(DateTimeUtils::getTwoDigitsString(9), QStringLiteral("09"));
    EXPECT_EQ(DateTimeUtils::getTwoDigitsString(10), QStringLiteral("10"));
    // Two digits are a minimum width: longer numbers are not cut.
    EXPECT_EQ(DateTimeUtils::getTwoDigitsString(2024), QStringLiteral("2024"));
    EXPECT_EQ(DateTimeUtils::secondsToTimeString(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(DateTimeUtils::secondsToTimeString(3599), QStringLiteral("00:59:59"));
    // 90061 is 25 x 3600 + 60 + 1. Hours run on past 24 instead of wrapping to a new day, and past
    // 99 they take a third digit.
    EXPECT_EQ(DateTimeUtils::secondsToTimeString(90061), QStringLiteral("25:01:01"));
    EXPECT_EQ(DateTimeUtils::secondsToTimeString(36009), QStringLiteral("10:00:09"));
    EXPECT_EQ(DateTimeUtils::secondsToTimeString(360610), QStringLiteral("100:10:10"));
}

TEST(DateTimeUtils, StrictDateParsing)
{
    struct Case
    {
        const char* text;
        std::optional<QDate> expected;
    };
    // 2024 is a leap year, so 29 February exists, while 31/02 has the right shape but names no
    // day. Missing zeros, a two-digit year, a trailing space and another field order are refused,
    // not repaired.
    const Case cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)}, {"29/02/2024", QDate(2024, 2, 29)},
        {"31/02/2024", std::nullopt},      {"5/3/2024", std::nullopt},
        {"05/03/24", std::nullopt},        {"05/03/2024 ", std::nullopt},
        {"2024-03-05", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeUtils::stringToDate(QLatin1String(c.text)), c.expected) << c.text;
        // Both functions must agree on every text, so that a date accepted by the check can also
        // be parsed.
        EXPECT_EQ(DateTimeUtils::isValidDate(QLatin1String(c.text)), c.expected.has_value()) << c.text;
    }
}

} // namespace
} // namespace halix
