/*
 * Checks the public holiday generator: the Easter Monday calculation, the list for one year and
 * the span of years. getHolidays takes the last year, the regional switch and a clock function;
 * the clock gives the first year, so the tests pass fixed dates and do not depend on the day they
 * run.
 */
#include "models/dialplan/module/conditional/holidays/HolidaysModule.h"

#include <gtest/gtest.h>

using namespace halix;

namespace {

// Captures the numbers by value, so the returned clock stays valid after this call ends.
HolidaysModule::Today on(int year, int month, int day)
{
    return [=] { return QDate(year, month, day); };
}

} // namespace

TEST(Easter, MondayAfterEasterSunday)
{
    struct Case
    {
        int year;
        QDate monday;
    };
    // The dates run from 23 March to 26 April, so both ends of the range and the change of month
    // are covered.
    const Case cases[] = {
        {2026, QDate(2026, 4, 6)},  {2027, QDate(2027, 3, 29)}, {2024, QDate(2024, 4, 1)},  {2025, QDate(2025, 4, 21)},
        {2000, QDate(2000, 4, 24)}, {2008, QDate(2008, 3, 24)}, {2011, QDate(2011, 4, 25)}, {2019, QDate(2019, 4, 22)},
        {2038, QDate(2038, 4, 26)}, {1818, QDate(1818, 3, 23)}, {2285, QDate(2285, 3, 23)}, {1954, QDate(1954, 4, 19)},
        {1981, QDate(1981, 4, 20)}, {2049, QDate(2049, 4, 19)}, {1943, QDate(1943, 4, 26)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HolidaysModule::getEaster(c.year), c.monday) << c.year;
}

TEST(HolidayGenerator, ElevenDaysAYearOrThirteenWithAlsaceMoselle)
{
    const QList<QString> plain = {"1/1/2026",  "6/4/2026",  "1/5/2026",  "8/5/2026",   "14/5/2026", "25/5/2026",
                                  "14/7/2026", "15/8/2026", "1/11/2026", "11/11/2026", "25/12/2026"};
    EXPECT_EQ(HolidaysModule::getHolidays(2026, false, on(2026, 3, 15)), plain);

    // The switch inserts Good Friday, 3 April, and 26 December after 8 May. The list keeps the
    // generator's order, not date order, and the comparison depends on it.
    const QList<QString> alsace = {"1/1/2026",   "6/4/2026",   "1/5/2026",  "8/5/2026",  "3/4/2026",
                                   "26/12/2026", "14/5/2026",  "25/5/2026", "14/7/2026", "15/8/2026",
                                   "1/11/2026",  "11/11/2026", "25/12/2026"};
    EXPECT_EQ(HolidaysModule::getHolidays(2026, true, on(2026, 12, 31)), alsace);
}

TEST(HolidayGenerator, YearsFromTheClocksYearUpToTheLastOne)
{
    const auto until2034 = HolidaysModule::getHolidays(2034, false, on(2026, 6, 1));
    // 2026 to 2034 is nine years of eleven days, 99 in all, so index 11 opens the second year.
    ASSERT_EQ(until2034.size(), 99);
    EXPECT_EQ(until2034.front(), "1/1/2026");
    EXPECT_EQ(until2034[11], "1/1/2027");
    EXPECT_EQ(until2034[12], "29/3/2027");
    EXPECT_EQ(until2034.back(), "25/12/2034");

    // A last year before the clock's year gives an empty list, not an error.
    EXPECT_TRUE(HolidaysModule::getHolidays(2025, true, on(2026, 1, 1)).isEmpty());
    EXPECT_EQ(HolidaysModule::getHolidays(2030, false, on(2030, 1, 1)).front(), "1/1/2030");
}

TEST(HolidayGenerator, KeepsARepeatedDay)
{
    // Ascension falls on 8 May.
    const auto days = HolidaysModule::getHolidays(2059, false, on(2059, 2, 1));
    // The fixed holiday and the moving one are both kept, so the year still has eleven entries;
    // removing duplicates would give ten.
    EXPECT_EQ(days.count("8/5/2059"), 2);
    EXPECT_EQ(days.size(), 11);
}
