/*
 * Runs the form validators and the shared regular expressions over tables of texts. A validator is
 * called with the text and returns either nothing, when it accepts it, or the key of the message
 * to show. Each table goes through expectAll, which compares that result with the expected key.
 */
#include "constants/Validators.h"
#include "constants/RegExps.h"

#include <gtest/gtest.h>

namespace halix {
namespace {

struct ValidatorCase
{
    QString text;
    std::optional<QString> expected;
};

void expectAll(const Validator& validator, const char* name, std::initializer_list<ValidatorCase> cases)
{
    // EXPECT lets the remaining texts run after a mismatch, and the message names the validator
    // and the text that failed.
    for (const auto& c : cases)
        EXPECT_EQ(validator(c.text), c.expected) << name << " on \"" << c.text.toStdString() << "\"";
}

const std::optional<QString> ok = std::nullopt;

TEST(Validators, Mandatory)
{
    const QString key = QStringLiteral("validators.mandatory_field");
    // Null and empty texts are refused alike, but one blank counts as filled in: the text is not
    // trimmed.
    expectAll(mandatoryValidator(), "mandatory",
              {{QString(), key}, {QStringLiteral(""), key}, {QStringLiteral(" "), ok}, {QStringLiteral("a"), ok}});
}

TEST(Validators, IntegerWithBounds)
{
    const QString invalid = QStringLiteral("validators.invalid_integer");
    const QString small = QStringLiteral("validators.value_too_small");
    const QString great = QStringLiteral("validators.value_too_great");
    // Both bounds are included, and an empty field passes because requiring a value is left to the
    // mandatory validator. A number too long for 64 bits is reported as invalid, not as too great,
    // since it cannot be parsed and so never reaches the bounds.
    expectAll(integerValidator(1, 10), "integer 1..10",
              {{QString(), ok},
               {QStringLiteral(""), ok},
               {QStringLiteral("1"), ok},
               {QStringLiteral("10"), ok},
               {QStringLiteral("0"), small},
               {QStringLiteral("-3"), small},
               {QStringLiteral("11"), great},
               {QStringLiteral("1.5"), invalid},
               {QStringLiteral("abc"), invalid},
               {QStringLiteral("0x5"), invalid},
               {QStringLiteral("99999999999999999999999"), invalid}});
    // The first text is the smallest signed 64-bit integer; parsing into a narrower type would
    // refuse both.
    expectAll(integerValidator(), "integer unbounded",
              {{QStringLiteral("-9223372036854775808"), ok}, {QStringLiteral("123456789012"), ok}});
    // A missing lower bound lets -100 through while the upper one still stops 6.
    expectAll(integerValidator(std::nullopt, 5), "integer max only",
              {{QStringLiteral("-100"), ok}, {QStringLiteral("6"), great}});
}

TEST(Validators, Patterns)
{
    const QString email = QStringLiteral("validators.enter_valid_email");
    // The last label may have four letters (info) but not six (museum) or one. The text ending in
    // a newline matters because a plain $ in a pattern also matches just before a final newline.
    expectAll(emailValidator(), "email",
              {{QStringLiteral(""), ok},
               {QStringLiteral("jean.dupont@example.fr"), ok},
               {QStringLiteral("a-b_c@mail.sub.info"), ok},
               {QStringLiteral("name@domain.museum"), email},
               {QStringLiteral("name@domain.c"), email},
               {QStringLiteral("no-at-sign.fr"), email},
               {QStringLiteral("name@example.fr\n"), email},
               {QStringLiteral("na me@example.fr"), email}});
    const QString ipv4 = QStringLiteral("validators.enter_valid_ipv4");
    // Each part is checked for range as well as shape: 255 passes and 256 does not.
    expectAll(ipv4Validator(), "ipv4",
              {{QStringLiteral(""), ok},
               {QStringLiteral("0.0.0.0"), ok},
               {QStringLiteral("192.168.1.254"), ok},
               {QStringLiteral("255.255.255.255"), ok},
               {QStringLiteral("192.168.1.256"), ipv4},
               {QStringLiteral("1.2.3"), ipv4},
               {QStringLiteral("1.2.3.4.5"), ipv4},
               {QStringLiteral("1.2.3.4\n"), ipv4}});
    const QString mac = QStringLiteral("validators.enter_valid_mac");
    // Colons, hyphens or no separator are accepted, in either letter case, but a separator left at
    // the end is not.
    expectAll(macValidator(), "mac",
              {{QStringLiteral(""), ok},
               {QStringLiteral("00:1A:2b:3C:4d:5E"), ok},
               {QStringLiteral("00-1A-2B-3C-4D-5E"), ok},
               {QStringLiteral("001A2B3C4D5E"), ok},
               {QStringLiteral("00:1A:2B:3C:4D"), mac},
               {QStringLiteral("00:1A:2B:3C:4D:5G"), mac},
               {QStringLiteral("00:1A:2B:3C:4D:5E:"), mac}});
    const QString code = QStringLiteral("validators.enter_valid_internal_code");
    // A leading star counts towards the limit of four characters: *123 passes and *1234 fails.
    expectAll(internalCodeValidator(), "internal code",
              {{QStringLiteral(""), ok},
               {QStringLiteral("1"), ok},
               {QStringLiteral("1234"), ok},
               {QStringLiteral("*12"), ok},
               {QStringLiteral("*123"), ok},
               {QStringLiteral("**"), ok},
               {QStringLiteral("12345"), code},
               {QStringLiteral("*1234"), code},
               {QStringLiteral("12a"), code},
               {QStringLiteral("12\n"), code}});
}

TEST(Validators, DateBetweenBounds)
{
    // A fixed moment instead of the clock keeps the expected results the same on each run.
    const QDateTime first(QDate(1950, 1, 1), QTime(0, 0));
    const QDateTime now(QDate(2026, 3, 18), QTime(14, 30));
    const QString today = now.date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString tomorrow = now.date().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    const QString enter = QStringLiteral("validators.enter_date");
    const QString invalid = QStringLiteral("validators.enter_valid_date");
    const QString outside = QStringLiteral("validators.out_of_bounds_date");
    // An empty date is an error here, unlike an empty integer. The form and the calendar are
    // judged apart from the bounds: 31/02/2020 is invalid, while 31/12/1949 is a real date one day
    // too early. The upper bound of 18/03/2026 at 14:30 accepts 18/03/2026 and refuses 19/03/2026.
    expectAll(dateValidator(first, now), "date",
              {{QString(), enter},
               {QStringLiteral(""), enter},
               {QStringLiteral("01/01/1950"), ok},
               {today, ok},
               {tomorrow, outside},
               {QStringLiteral("31/12/1949"), outside},
               {QStringLiteral("31/02/2020"), invalid},
               {QStringLiteral("29/02/2021"), invalid},
               {QStringLiteral("29/02/2020"), ok},
               {QStringLiteral("1/1/2020"), invalid},
               {QStringLiteral("01/13/2020"), invalid},
               {QStringLiteral("01/01/2020\n"), invalid}});
}

TEST(RegExps, NumberFilterMatchesDigitsOnly)
{
    EXPECT_TRUE(matches(numberRegExp(), QStringLiteral("7")));
    // The pattern is not anchored, so one digit anywhere in the text is enough.
    EXPECT_TRUE(matches(numberRegExp(), QStringLiteral("a7")));
    EXPECT_FALSE(matches(numberRegExp(), QStringLiteral("a")));
    EXPECT_FALSE(matches(numberRegExp(), QStringLiteral("-")));
}

TEST(RegExps, AllCompile)
{
    // A broken pattern would not throw; it would just never match, so validity is checked
    // explicitly and the error text printed.
    for (const QRegularExpression* pattern :
         {&emailRegExp(), &ipv4RegExp(), &macRegExp(), &internalNumberRegExp(), &dateRegExp(), &numberRegExp()})
        EXPECT_TRUE(pattern->isValid()) << pattern->pattern().toStdString() << ": "
                                        << pattern->errorString().toStdString();
}

} // namespace
} // namespace halix
