/*
 * Checks three groups of company tree helpers by example: phone number ranges, options stored as
 * text, and the default login and password of external PBX lines. The tables hold their inputs as
 * C strings, where nullptr stands for a missing value, and each test body turns that into an
 * absent optional, a missing key or an unset variable. Most helpers are tested on their arguments
 * alone; the password test also depends on the environment and the console, so it prepares both
 * before it makes a line.
 */
#include "support/QtPrinters.h"

#include "support/ConsoleCapture.h"
#include "support/ScopedEnv.h"
#include "utils/tree/ExternalLineUtils.h"
#include "utils/tree/SdaIntervalUtils.h"
#include "utils/tree/TreeOptionUtils.h"

#include <gtest/gtest.h>

namespace halix::test {

namespace {

// Keeps absent and empty apart: nullptr gives nullopt, while "" gives an empty string that is
// present. The interval table relies on this to try both forms of a missing bound.
std::optional<QString> text(const char* value)
{
    return value ? std::optional<QString>(QString::fromLatin1(value)) : std::nullopt;
}

// ---- SDA ranges ----

struct IntervalCase
{
    const char* name;
    const char* from; // nullptr: absent
    const char* to;
    bool add;
    bool remove;
};

class SdaInterval : public testing::TestWithParam<IntervalCase>
{
};

TEST_P(SdaInterval, AcceptsTheRangesThatCanBeAddedOrDeleted)
{
    // Both checks get the same bounds. In the table they disagree only when neither bound is
    // given, which can be deleted but not added.
    EXPECT_EQ(SdaIntervalUtils::isValidAddInterval(text(GetParam().from), text(GetParam().to)), GetParam().add);
    EXPECT_EQ(SdaIntervalUtils::isValidDeleteInterval(text(GetParam().from), text(GetParam().to)), GetParam().remove);
}

// Both ends count, so 1000 to 2000 is 1001 numbers and the largest range accepted; 2001 makes one
// too many. A single number is given as the first bound alone, since equal bounds are refused.
// Signs and spaces are refused even though Qt's own number parsing would take "+5" and " 5". The
// 19-digit value would still fit a signed 64-bit integer, so the length limit is stricter than the
// type's.
INSTANTIATE_TEST_SUITE_P(Table, SdaInterval,
                         testing::Values(IntervalCase{"both_absent", nullptr, nullptr, false, true},
                                         IntervalCase{"both_empty", "", "", false, true},
                                         IntervalCase{"last_alone", "", "0140000010", false, false},
                                         IntervalCase{"last_alone_first_absent", nullptr, "0140000010", false, false},
                                         IntervalCase{"first_alone", "0140000001", "", true, true},
                                         IntervalCase{"first_alone_last_absent", "0140000001", nullptr, true, true},
                                         IntervalCase{"range", "0140000001", "0140000009", true, true},
                                         IntervalCase{"first_equals_last", "0140000001", "0140000001", false, false},
                                         IntervalCase{"first_above_last", "0140000009", "0140000001", false, false},
                                         IntervalCase{"range_of_1001", "1000", "2000", true, true},
                                         IntervalCase{"range_of_1002", "1000", "2001", false, false},
                                         IntervalCase{"leading_zeros", "0099", "0101", true, true},
                                         IntervalCase{"first_not_a_number", "01a", "0199", false, false},
                                         IntervalCase{"last_not_a_number", "0100", "01x9", false, false},
                                         IntervalCase{"negative_first", "-5", "", false, false},
                                         IntervalCase{"negative_last", "1", "-5", false, false},
                                         IntervalCase{"signed_first", "+5", "", false, false},
                                         IntervalCase{"spaces", " 5", "", false, false},
                                         IntervalCase{"too_long_for_a_number", "1234567890123456789", "", false,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbers are padded with zeros to the length of the first bound; without that, 0099 would be
// followed by 100 instead of 0100.
TEST(SdaIntervalUtils, RangesKeepTheWidthOfTheFirstNumber)
{
    EXPECT_EQ(SdaIntervalUtils::generatePhoneNumberInterval(QStringLiteral("0099"), QStringLiteral("0101")),
              QStringList({"0099", "0100", "0101"}));
    EXPECT_EQ(SdaIntervalUtils::generatePhoneNumberInterval(QStringLiteral("0140000009"), QStringLiteral("0140000011")),
              QStringList({"0140000009", "0140000010", "0140000011"}));
    // The width is a minimum, not a cap: from 98 the numbers grow to three digits at 100.
    EXPECT_EQ(SdaIntervalUtils::generatePhoneNumberInterval(QStringLiteral("98"), QStringLiteral("101")),
              QStringList({"98", "99", "100", "101"}));
    EXPECT_EQ(SdaIntervalUtils::generatePhoneNumberInterval(QStringLiteral("1000"), QStringLiteral("2000")).size(),
              1001);
    // A bound that is not plain digits yields an empty list, not negative numbers.
    EXPECT_TRUE(SdaIntervalUtils::generatePhoneNumberInterval(QStringLiteral("-5"), QStringLiteral("5")).isEmpty());
}

// ---- options ----

struct OptionCase
{
    const char* name;
    const char* value; // nullptr: no such key
    bool on;
    // Expected to be 0 whenever the value is not a number, so 0 alone does not tell a missing
    // option from a stored "0".
    qint64 quantity;
};

class OptionValue : public testing::TestWithParam<OptionCase>
{
};

TEST_P(OptionValue, ReadsSwitchesAndQuantities)
{
    // The unrelated key keeps the map from being empty, so the absent row tests a missing key and
    // not a missing map.
    json::OrderedTextMap options{{"other", "true"}};
    if (GetParam().value)
        options.insert(QStringLiteral("ai"), QString::fromLatin1(GetParam().value));
    EXPECT_EQ(TreeOptionUtils::isOn(options, QStringLiteral("ai")), GetParam().on);
    EXPECT_EQ(TreeOptionUtils::quantity(options, QStringLiteral("ai")), GetParam().quantity);
}

// A switch is off when its key is missing or holds "false" or "no". Other text in the table turns
// it on, including "0" and "abc", so a quantity of zero still reads as on.
INSTANTIATE_TEST_SUITE_P(Table, OptionValue,
                         testing::Values(OptionCase{"absent", nullptr, false, 0}, OptionCase{"true", "true", true, 0},
                                         OptionCase{"false", "false", false, 0}, OptionCase{"yes", "yes", true, 0},
                                         OptionCase{"no", "no", false, 0}, OptionCase{"number", "500", true, 500},
                                         OptionCase{"zero", "0", true, 0}, OptionCase{"other_text", "abc", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TreeOptionUtils, WritesTrueOrFalseIntoANewOrExistingMap)
{
    TreeChildData data;
    // Fresh data has no options map at all, and reading a switch from it gives off. The first
    // write below creates the map.
    EXPECT_FALSE(TreeOptionUtils::isOn(data.options, QStringLiteral("ai")));
    const TreeChildData on = TreeOptionUtils::withSwitch(data, QStringLiteral("ai"), true);
    EXPECT_EQ(on.options, json::OrderedTextMap({{"ai", "true"}}));
    EXPECT_TRUE(on.hasChanged);
    // Switching off stores "false" and keeps the key; it does not remove it.
    const TreeChildData off = TreeOptionUtils::withSwitch(on, QStringLiteral("ai"), false);
    EXPECT_EQ(off.options, json::OrderedTextMap({{"ai", "false"}}));
    // Quantities are stored as text too, and the write must leave the "ai" entry as it was.
    const TreeChildData record = TreeOptionUtils::withQuantity(off, QStringLiteral("CallRecord"), 250);
    EXPECT_EQ(record.options, json::OrderedTextMap({{"ai", "false"}, {"CallRecord", "250"}}));
    EXPECT_FALSE(data.options.has_value()); // the original is untouched
}

// ---- external PBX lines ----

TEST(ExternalLineUtils, LoginsTakeTheSmallestFreeNumber)
{
    QList<TreeChildPBXUser> lines;
    // Each login is worked out from the lines added so far, so the append has to happen inside the
    // loop; otherwise every line would get DEFAULT_0.
    for (int i = 0; i < 3; ++i)
        lines.append(TreeChildPBXUser{ExternalLineUtils::nextLogin(lines)});
    EXPECT_EQ(lines[0].login, QStringLiteral("DEFAULT_0"));
    EXPECT_EQ(lines[1].login, QStringLiteral("DEFAULT_1"));
    EXPECT_EQ(lines[2].login, QStringLiteral("DEFAULT_2"));
    // This leaves DEFAULT_1 and DEFAULT_2. The gap at 0 is filled first; numbering by the count of
    // lines would give DEFAULT_2 again, a duplicate.
    lines.removeFirst();
    EXPECT_EQ(ExternalLineUtils::nextLogin(lines), QStringLiteral("DEFAULT_0"));
    // a hand-typed login does not count
    EXPECT_EQ(ExternalLineUtils::nextLogin({TreeChildPBXUser{QStringLiteral("trunk")}}), QStringLiteral("DEFAULT_0"));
}

struct PasswordCase
{
    const char* name;
    const char* setting; // nullptr: unset
    bool fromSetting;
    // True when the console must report that the setting was ignored. An unset variable is not
    // reported, only one with an unusable value.
    bool ignoredLine;
};

class DefaultLinePassword : public testing::TestWithParam<PasswordCase>
{
};

TEST_P(DefaultLinePassword, ComesFromTheSettingElseIsGenerated)
{
    // The variable and the console capture must be in place before the first newLine call, which
    // reads the setting and may print the message checked below.
    ScopedEnv env(ExternalLineUtils::kPasswordSetting,
                  GetParam().setting ? std::optional<QByteArray>(GetParam().setting) : std::nullopt);
    ConsoleCapture console;
    const TreeChildPBXUser first = ExternalLineUtils::newLine({});
    // The first line is passed in so that its login counts as taken and this one becomes
    // DEFAULT_1.
    const TreeChildPBXUser second = ExternalLineUtils::newLine({first});

    EXPECT_EQ(first.sda, QStringLiteral("0123456789"));
    EXPECT_EQ(second.login, QStringLiteral("DEFAULT_1"));
    // Stops the test here if a password is missing, because the lines below dereference both
    // optionals.
    ASSERT_TRUE(first.password && second.password);
    for (const QString& password : {*first.password, *second.password}) {
        EXPECT_EQ(password.size(), 9);
        EXPECT_TRUE(std::all_of(password.begin(), password.end(), [](QChar c) { return c.isDigit(); }));
    }
    if (GetParam().fromSetting) {
        EXPECT_EQ(*first.password, QString::fromLatin1(GetParam().setting));
        EXPECT_EQ(*second.password, *first.password);
    } else {
        EXPECT_NE(*first.password, *second.password); // new for each line (a clash is 1 in 10^9)
    }
    EXPECT_EQ(console.contains(QStringLiteral("HALIX_EXTERNAL_LINE_PASSWORD ignored")), GetParam().ignoredLine);
    // The setting is a password, so its value must not reach the console, not even in the message
    // that rejects it.
    if (GetParam().setting) {
        EXPECT_FALSE(console.contains(QString::fromLatin1(GetParam().setting)));
    }
}

// Only exactly nine digits are accepted: 98765432 is one short, and 98765432x has the right length
// but ends in a letter. Both fall back to generated passwords.
INSTANTIATE_TEST_SUITE_P(Table, DefaultLinePassword,
                         testing::Values(PasswordCase{"unset", nullptr, false, false},
                                         PasswordCase{"nine_digits", "987654321", true, false},
                                         PasswordCase{"eight_digits", "98765432", false, true},
                                         PasswordCase{"letters", "98765432x", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace halix::test
