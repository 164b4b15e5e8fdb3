#include "utils/Console.h"
#include "models/User.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "support/ConsoleCapture.h"
#include "utils/SecretMask.h"
#include "utils/SessionSecrets.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace halix {
namespace {

Q_LOGGING_CATEGORY(lcOther, "halix.other")

const QString kLine = QStringLiteral("Erreur lors de login() : Réponse 401 \"Unauthorized\"");

// What a raw message handler installed by the test receives.
QStringList& rawReceived()
{
    static QStringList received;
    return received;
}

void rawHandler(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    rawReceived().append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char('|') + message);
}

// The console's lines reach the innermost capture as written (no category prefix); other
// categories pass on to the handler in place before; the handler comes back when it goes.
TEST(ConsoleCapture, KeepsTheConsoleLinesAndPassesTheRestOn)
{
    rawReceived().clear();
    const QtMessageHandler before = qInstallMessageHandler(&rawHandler);
    {
        test::ConsoleCapture outer;
        Console::write(QStringLiteral("first"));
        {
            test::ConsoleCapture inner;
            Console::write(kLine);
            qCInfo(lcOther).noquote() << QStringLiteral("another category");
            EXPECT_EQ(inner.lines(), QStringList{kLine});
            EXPECT_TRUE(inner.contains(QStringLiteral("401")));
        }
        Console::write(QStringLiteral("third"));
        EXPECT_EQ(outer.lines(), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
        EXPECT_EQ(outer.all(), QStringLiteral("first\nthird"));
    }
    Console::write(QStringLiteral("after"));
    qInstallMessageHandler(before);
    EXPECT_EQ(rawReceived(),
              (QStringList{QStringLiteral("halix.other|another category"), QStringLiteral("halix|after")}));
}

// Without a capture a line is written once to standard error, its text unchanged.
TEST(Console, WritesEachLineOnceToStandardErrorWithoutACapture)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_GE(::dup2(file.handle(), STDERR_FILENO), 0);
    Console::write(kLine);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    QFile written(file.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_EQ(text.count(kLine), 1) << text.toStdString();
    EXPECT_TRUE(text.endsWith(kLine + QLatin1Char('\n'))) << text.toStdString();
}

// A line keeps its head and says how much was cut; values under secret keys are masked,
// even when the cut falls inside one.
TEST(Console, LinesAreShortAndMaskTheValuesOfSecretKeys)
{
    struct Case
    {
        const char* name;
        QString line;
        QString shown;
    };
    const qsizetype max = Console::kMaxLineChars;
    const QString emoji = QStringLiteral("\U0001F600");
    const Case cases[] = {
        {"short_unchanged", kLine, kLine},
        {"at_the_limit_unchanged", QString(max, QLatin1Char('a')), QString(max, QLatin1Char('a'))},
        {"long_keeps_its_head", QString(max + 1000, QLatin1Char('a')),
         QString(max, QLatin1Char('a')) + QStringLiteral("… <1000 of %1 characters cut>").arg(max + 1000)},
        {"no_half_character_at_the_cut", QString(max - 1, QLatin1Char('a')) + emoji + QStringLiteral("bcd"),
         QString(max - 1, QLatin1Char('a')) + QStringLiteral("… <5 of %1 characters cut>").arg(max + 4)},
        {"secret_cut_off_is_masked_to_the_cut",
         QStringLiteral(R"(Error 400 - {"token":")") + QString(2 * max, QLatin1Char('t')),
         QStringLiteral(R"(Error 400 - {"token":"****)") +
             QStringLiteral("… <%1 of %2 characters cut>").arg(max + 22).arg(2 * max + 22)},
        {"secret_in_quoted_json", QStringLiteral(R"(Event data Data: {"answer":"{\"password\":\"9911\"}"})"),
         QStringLiteral(R"(Event data Data: {"answer":"{\"password\":\"****\"}"})")},
    };
    for (const Case& c : cases) {
        test::ConsoleCapture console;
        Console::write(c.line);
        EXPECT_EQ(console.lines(), QStringList{c.shown}) << c.name;
    }
}

// A live session secret long enough to mask, repeated escaped or encoded, withholds the line,
// also where it straddles the cut; a short one (it would withhold nearly every line) does not.
TEST(Console, LinesRepeatingALiveSecretEncodedAreWithheld)
{
    const QString token = QStringLiteral("Qm9vdHN0cmFw-tOkEn_8f3a91c2d4e5f60718293a4b5c6d7e");
    QString escaped;
    for (const QChar c : token)
        escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    const QString base64 = QString::fromLatin1(token.toUtf8().toBase64());
    QString percent;
    QString html;
    for (const QChar c : token) {
        percent += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        html += QStringLiteral("&#%1;").arg(c.unicode());
    }
    const QString hex = QString::fromLatin1(token.toUtf8().toHex());
    const int owner = 0;
    SessionSecrets::set(&owner, {token, QStringLiteral("e")});
    struct Case
    {
        const char* name;
        QString line;
        bool withheld;
    };
    const qsizetype max = Console::kMaxLineChars;
    const Case cases[] = {
        {"escaped", QStringLiteral("token ") + escaped, true},
        {"base64", QStringLiteral("token ") + base64, true},
        {"base64_across_the_cut", QString(max - 20, QLatin1Char('a')) + QLatin1Char(' ') + base64, true},
        {"percent", QStringLiteral("token=") + percent, true},
        {"hex", QStringLiteral("token 0x") + hex, true},
        {"html_references", QStringLiteral("<b>") + html + QStringLiteral("</b>"), true},
        {"encoded_text_without_a_secret", QStringLiteral("GET /a%20b?h=deadbeef&t=&#65;&k=MFRGG=== 200"), false},
        {"short_secret", QStringLiteral("every e stays"), false},
    };
    for (const Case& c : cases) {
        test::ConsoleCapture console;
        Console::write(c.line);
        ASSERT_EQ(console.lines().size(), 1) << c.name;
        EXPECT_EQ(console.contains(QStringLiteral("withheld")), c.withheld) << c.name;
        EXPECT_FALSE(console.contains(base64.left(16))) << c.name;
        EXPECT_FALSE(console.contains(escaped.left(30))) << c.name;
    }
    SessionSecrets::set(&owner, {});
}

// A line that completes a live secret cut across the lines its source wrote just before is
// withheld, also when each line holds one character of it; another source's lines are not
// joined to it.
TEST(Console, ALineCompletingASecretCutAcrossItsSourcesLinesIsWithheld)
{
    const QString secret = QStringLiteral("s3cr3t-pw");
    const int owner = 0;
    SessionSecrets::set(&owner, {secret});
    const QString a = QStringLiteral("A: ");
    const QString b = QStringLiteral("B: ");
    struct Case
    {
        const char* name;
        QList<std::pair<QString, QString>> lines; // head and text
        bool lastWithheld;
    };
    QList<std::pair<QString, QString>> characters;
    for (const QChar c : secret)
        characters.append({a, QString(c)});
    const Case cases[] = {
        {"two_halves", {{a, secret.left(4)}, {a, secret.mid(4)}}, true},
        {"a_character_a_line", characters, true},
        {"halves_from_two_sources", {{a, secret.left(4)}, {b, secret.mid(4)}}, false},
    };
    for (const Case& c : cases) {
        test::ConsoleCapture console;
        // Lines that show the secret starred come first: they join nothing.
        Console::write(a, secret);
        Console::write(b, secret);
        for (const auto& [head, text] : c.lines)
            Console::write(head, text);
        const QStringList lines = console.lines();
        ASSERT_EQ(lines.size(), c.lines.size() + 2) << c.name;
        const QString last = c.lines.last().first + c.lines.last().second;
        EXPECT_EQ(lines.last() == last, !c.lastWithheld) << c.name;
        EXPECT_EQ(lines.last().contains(QStringLiteral("withheld")), c.lastWithheld) << c.name;
        EXPECT_FALSE(lines.mid(2, c.lines.size() - 1).join(QString()).contains(QStringLiteral("withheld"))) << c.name;
    }
    SessionSecrets::set(&owner, {});
}

// Once a line completes a secret, the lines of its source that go on with it are withheld too,
// also where each holds less than any piece that finds it; a line that goes on with nothing is
// shown. Nothing a line does not show joins its neighbours: the note of a cut line stays out.
TEST(Console, LinesGoingOnWithAWithheldSecretAreWithheldToo)
{
    const QString secret = QStringLiteral("Tr0ub4dor&3-Horse!x9");
    const int owner = 0;
    SessionSecrets::set(&owner, {secret});
    const QString head = QStringLiteral("A: ");
    {
        test::ConsoleCapture console;
        for (const QChar c : secret)
            Console::write(head, QString(c));
        Console::write(head, QStringLiteral("nothing more to say"));
        const QStringList lines = console.lines();
        ASSERT_EQ(lines.size(), secret.size() + 1);
        for (qsizetype i = 0; i < secret.size(); ++i)
            EXPECT_EQ(lines.at(i) == head + secret.at(i), i < 15) << i << " " << lines.at(i).toStdString();
        EXPECT_EQ(lines.last(), head + QStringLiteral("nothing more to say"));
    }
    {
        // Each piece at the end of what a long line shows, the rest of the line cut.
        test::ConsoleCapture console;
        const QString filler = QString(Console::kMaxLineChars - head.size() - 10, QLatin1Char('x')) + QLatin1Char(' ');
        Console::write(head, filler + secret.left(9) + QString(100, QLatin1Char('y')));
        Console::write(head, secret.mid(9) + QStringLiteral(" and more"));
        const QStringList lines = console.lines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines.first().contains(secret.left(9))) << lines.first().toStdString();
        EXPECT_TRUE(lines.last().contains(QStringLiteral("withheld"))) << lines.last().toStdString();
    }
    SessionSecrets::set(&owner, {});
}

// A failure's text is written once, on its own line; a later line that repeats it names it by
// its brief: the longest failure that stands at each place, however many others were written
// since, and however short the line then is.
TEST(Console, AFailureIsWrittenOnceAndNamedByItsBriefAfter)
{
    const QString head = QStringLiteral("Error 500 - ");
    const QString brief = QStringLiteral("Error 500");
    test::ConsoleCapture console;
    Console::writeFailure(Console::kHttpErrors, head, QStringLiteral("abcdef"), brief);
    Console::writeFailure(Console::kHttpErrors, head, QStringLiteral("abc"), brief);
    for (int i = 0; i < 100; ++i)
        Console::writeFailure(Console::kHttpErrors, QStringLiteral("Error 404 - "), QString::number(i),
                              QStringLiteral("Error 404"));
    Console::write(QStringLiteral("APIUtils (p): ") + head + QStringLiteral("abcdef"));
    Console::write(QStringLiteral("X error : APIUtils (p): ") + head + QStringLiteral("abc"));
    Console::write(QStringLiteral("APIUtils (q): ") + head + QStringLiteral("abcdefgh"));
    // A line of many repeats, far longer than a line before they are named.
    const QString body(200, QLatin1Char('b'));
    Console::writeFailure(Console::kHttpErrors, head, body, brief);
    Console::write((head + body).repeated(100));
    const QStringList lines = console.lines();
    ASSERT_EQ(lines.size(), 107);
    EXPECT_EQ(lines.at(0), head + QStringLiteral("abcdef"));
    EXPECT_EQ(lines.at(1), head + QStringLiteral("abc"));
    EXPECT_EQ(lines.at(102), QStringLiteral("APIUtils (p): Error 500"));
    EXPECT_EQ(lines.at(103), QStringLiteral("X error : APIUtils (p): Error 500"));
    EXPECT_EQ(lines.at(104), QStringLiteral("APIUtils (q): Error 500gh"));
    EXPECT_EQ(lines.at(105), head + body);
    EXPECT_TRUE(lines.at(106).startsWith(brief.repeated(50))) << lines.at(106).toStdString();
    EXPECT_FALSE(lines.at(106).contains(QStringLiteral("bbb"))) << lines.at(106).toStdString();
}

// Values under secret keys are masked wherever JSON stands in a text, at any depth of quoting;
// the secrets of a request are masked inside texts when they are long enough not to garble them.
TEST(SecretMask, MasksSecretKeysInQuotedJsonAndLongSecretsAnywhere)
{
    models::User::jsonFields(); // marks "userPass"
    moduleTypeTable();          // marks the conference "Pin"
    const SecretMask mask({{QStringLiteral("Authorization"), QStringLiteral("Bearer tok-123456")}},
                          json::parse(QByteArray(R"({"password": "e"})")));
    struct Case
    {
        const char* name;
        QString text;
        QString masked;
    };
    const Case cases[] = {
        {"plain_json", R"({"userPass":"abc","name":"x"})", R"({"userPass":"****","name":"x"})"},
        {"spaces_around_the_colon", R"({"userPass" : "abc"})", R"({"userPass" : "****"})"},
        {"quoted_once", R"({"message":"bad {\"userPass\":\"abc\",\"n\":1}"})",
         R"({"message":"bad {\"userPass\":\"****\",\"n\":1}"})"},
        {"quoted_twice", R"(x \\\"Pin\\\":\\\"4321\\\" y)", R"(x \\\"Pin\\\":\\\"****\\\" y)"},
        {"number_value", R"({"Pin": 4321, "x": 1})", R"({"Pin": ****, "x": 1})"},
        {"escaped_quote_inside", R"({"userPass":"a\"b","x":"y"})", R"({"userPass":"****","x":"y"})"},
        {"cut_off_value", R"({"userPass":"abcd)", R"({"userPass":"****)"},
        {"empty_value_stays", R"({"userPass":"","x":"y"})", R"({"userPass":"","x":"y"})"},
        {"object_value_stays", R"({"token":{"a":1}})", R"({"token":{"a":1}})"},
        {"other_keys_stay", R"({"userPassHint":"abc","passwordless":"x"})",
         R"({"userPassHint":"abc","passwordless":"x"})"},
        {"key_as_a_value_stays", R"({"field":"password","x":"y"})", R"({"field":"password","x":"y"})"},
        {"long_secret_in_free_text", "refused tok-123456 for you", "refused **** for you"},
        {"short_secret_not_garbling", "every e stays", "every e stays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask.maskedText(c.text), c.masked) << c.name;
}

// A long text body is shown to the cut in full, also when its characters take several bytes,
// and a secret or a secret key's value that crosses the cut is masked whole.
TEST(SecretMask, LongTextBodiesAreMaskedWhereTheyAreCut)
{
    const QString token = QStringLiteral("Qm9vdHN0cmFw-tOkEn_8f3a91c2d4e5f60718293a4b5c6d7e");
    const SecretMask mask(QStringList{token});
    const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80"); // two characters, four bytes
    const QString head = wide.repeated(SecretMask::kMaxBodyText / 2 - 20);
    const QString tail = wide.repeated(20000);
    const QString keyed = QStringLiteral(R"("password":")");
    const std::pair<QString, QString> cases[] = {
        {head + token + tail, head + SecretMask::kMask},
        {head + keyed + QStringLiteral("hunter2-").repeated(8) + QStringLiteral("\"") + tail,
         head + keyed + SecretMask::kMask + QStringLiteral("\"")},
    };
    for (const auto& [text, shownStart] : cases) {
        const QByteArray bytes = text.toUtf8();
        const QString shown = mask.body(bytes);
        EXPECT_TRUE(shown.startsWith(shownStart)) << shown.right(80).toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("hunter2")));
        EXPECT_FALSE(shown.contains(token.left(10)));
        EXPECT_TRUE(shown.endsWith(QStringLiteral("… <%1 bytes>").arg(bytes.size()))) << shown.right(80).toStdString();
    }
}

} // namespace
} // namespace halix
