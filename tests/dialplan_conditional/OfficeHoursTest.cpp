/*
 * Checks how the office hours editor proposes the next slot and how it writes and reads times.
 * nextBusinessTime looks at the slots already present and returns the first free candidate:
 * fourteen defaults, two a day, then starts minute by minute through the week, ending at 12:00.
 * Slots are compared by their texts and not by their active switch, so the form timeText produces
 * matters to the search.
 */
#include "models/dialplan/module/conditional/office_hours/OfficeHoursModule.h"

#include <gtest/gtest.h>

using namespace halix;

namespace {

BusinessTime slot(const char* day, const char* from, const char* to, bool active = true)
{
    BusinessTime s;
    s.active = active;
    s.day = QString::fromLatin1(day);
    s.hourFrom = QString::fromLatin1(from);
    s.hourTo = QString::fromLatin1(to);
    return s;
}

// Leaves the active switch out, so tests that care about it check it separately.
std::string text(const BusinessTime& s)
{
    return (s.day + u' ' + s.hourFrom + u'-' + s.hourTo).toStdString();
}

// Presses the add button `times` times.
QList<BusinessTime> add(QList<BusinessTime> slots_, int times)
{
    // Every new slot is appended before the next call; without that, each call would propose the
    // same one.
    for (int i = 0; i < times; ++i)
        slots_.append(OfficeHoursModule::nextBusinessTime(slots_));
    return slots_;
}

} // namespace

TEST(OfficeHoursSlots, AddTakesTheDefaultsThenEveryMinuteOfTheWeek)
{
    // Seventeen presses use up the fourteen defaults and take three steps into the minute search,
    // which begins at Monday 0:01.
    const QList<BusinessTime> added = add({}, 17);
    const std::vector<std::string> expected = {
        "Monday 8:00-12:00",    "Monday 14:00-17:00",    "Tuesday 8:00-12:00",  "Tuesday 14:00-17:00",
        "Wednesday 8:00-12:00", "Wednesday 14:00-17:00", "Thursday 8:00-12:00", "Thursday 14:00-17:00",
        "Friday 8:00-12:00",    "Friday 14:00-17:00",    "Saturday 8:00-12:00", "Saturday 14:00-17:00",
        "Sunday 8:00-12:00",    "Sunday 14:00-17:00",    "Monday 0:01-12:00",   "Monday 0:02-12:00",
        "Monday 0:03-12:00",
    };
    std::vector<std::string> got;
    for (const auto& s : added) {
        got.push_back(text(s));
        EXPECT_TRUE(s.active);
    }
    EXPECT_EQ(got, expected);
}

TEST(OfficeHoursSlots, PresentSlotsCountWhateverTheirSwitch)
{
    struct Case
    {
        const char* what;
        QList<BusinessTime> existing;
        const char* expected;
    };
    // The match is on text: "08:00" is not "8:00", so Monday 8:00-12:00 is still proposed. An
    // inactive slot does occupy its place, and a free earlier default comes before later ones.
    const Case cases[] = {
        {"inactive first default", {slot("Monday", "8:00", "12:00", false)}, "Monday 14:00-17:00"},
        {"a gap is filled first", {slot("Monday", "14:00", "17:00")}, "Monday 8:00-12:00"},
        {"other times do not count", {slot("Monday", "08:00", "12:00")}, "Monday 8:00-12:00"},
        {"unknown day names do not count", {slot("Lundi", "8:00", "12:00")}, "Monday 8:00-12:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(OfficeHoursModule::nextBusinessTime(c.existing)), c.expected) << c.what;
}

TEST(OfficeHoursSlots, MondayThenTheNextDaysFromMidnight)
{
    // The defaults and every Monday start from 0:01 to 23:59.
    QList<BusinessTime> full = add({}, 14);
    for (int minute = 1; minute < 24 * 60; ++minute)
        full.append(
            slot("Monday", OfficeHoursModule::timeText(minute / 60, minute % 60).toLatin1().constData(), "12:00"));
    // Monday's search begins at 0:01 but the later days begin at 0:00, so the first free start is
    // Tuesday midnight.
    EXPECT_EQ(text(OfficeHoursModule::nextBusinessTime(full)), "Tuesday 0:00-12:00");

    // Every candidate of the week present but the last: that one; then Monday 8:00-12:00.
    for (const char* day : {"Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
        for (int minute = 0; minute < 24 * 60; ++minute)
            full.append(
                slot(day, OfficeHoursModule::timeText(minute / 60, minute % 60).toLatin1().constData(), "12:00"));
    // Taking the last slot off leaves exactly one free candidate, which proves that the search
    // reaches the final minute of Sunday.
    const BusinessTime last = full.takeLast();
    EXPECT_EQ(text(last), "Sunday 23:59-12:00");
    EXPECT_EQ(text(OfficeHoursModule::nextBusinessTime(full)), "Sunday 23:59-12:00");
    full.append(last);
    // With nothing free the search falls back to the first default, so the result can repeat a
    // slot that is already present.
    EXPECT_EQ(text(OfficeHoursModule::nextBusinessTime(full)), "Monday 8:00-12:00");
}

TEST(OfficeHoursTimes, TextsAndTheirParts)
{
    struct Case
    {
        int hour;
        int minute;
        const char* text;
    };
    // Hours are written without a leading zero and minutes with two digits: 9 and 5 give "9:05".
    // Parsing that text must return the same pair.
    const Case cases[] = {{9, 5, "9:05"}, {14, 10, "14:10"}, {0, 0, "0:00"}, {23, 59, "23:59"}, {12, 0, "12:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(OfficeHoursModule::timeText(c.hour, c.minute), c.text);
        EXPECT_EQ(OfficeHoursModule::parseTimeText(c.text), (std::pair{c.hour, c.minute})) << c.text;
    }
    // Reading is more lenient than writing: "08:30" is accepted, though timeText would give
    // "8:30".
    EXPECT_EQ(OfficeHoursModule::parseTimeText("08:30"), (std::pair{8, 30}));
    // These cover a missing separator, a missing or extra part, text that is not a number, and
    // values just outside the range such as 24:00 and 8:60. All give null, not a clamped time.
    for (const char* bad : {"", "8h00", "8:xx", "8", "8:00:00", ":30", "24:00", "8:60", "-1:00"})
        EXPECT_EQ(OfficeHoursModule::parseTimeText(bad), std::nullopt) << bad;
}

TEST(OfficeHoursSlots, SameSlotIgnoresTheSwitch)
{
    // Day, start and end must all match; one minute more at the end already makes another slot.
    EXPECT_TRUE(slot("Monday", "8:00", "12:00", true).sameSlot(slot("Monday", "8:00", "12:00", false)));
    EXPECT_FALSE(slot("Monday", "8:00", "12:00").sameSlot(slot("Monday", "8:00", "12:01")));
    EXPECT_FALSE(slot("Monday", "8:00", "12:00").sameSlot(slot("Tuesday", "8:00", "12:00")));
}
