// The bundled translation tables against the keys that the code uses.
#include "i18n/Translation.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>

#include <nlohmann/json.hpp>

namespace halix {
namespace {

// The dialplan test carries its own list of these codes with a word for each, so a seventh
// language has to be added there as well as here.
const QStringList kCodes = {"fr", "en", "de", "es", "nl", "it"};

// Dotted lower-case literals that are not translation keys.
bool isFileName(const QString& literal)
{
    // The \z ties the match to the end of the literal: "site.json" is dropped, while "json.title"
    // stays a key. A key whose last part is one of these words would be taken for a file name and
    // not looked up in the tables.
    static const QRegularExpression extension(
        QStringLiteral(R"(\.(json|svg|png|jpe?g|csv|wav|mp3|ogg|sig|exe|msi|txt|html?|pem|xml|qrc|cpp|h)\z)"));
    return extension.match(literal).hasMatch();
}

// Every string literal of src/ shaped like a translation key ("shared.save"), with the file
// it was found in. Comment lines are skipped.
QHash<QString, QString> keysUsedInSources()
{
    // A literal needs a lower-case first letter and at least one dot, so "shared.save" matches and
    // "shared" or "Shared.save" does not. The raw string has the delimiter "re" because the
    // pattern itself contains a parenthesis followed by a quote, which would end a plain one.
    static const QRegularExpression literal(QStringLiteral(R"re("([a-z][a-z0-9_]*(?:\.[A-Za-z0-9_]+)+)")re"));
    QHash<QString, QString> keys;
    // cleanPath drops a trailing slash, which the cut at root.size() + 1 below relies on.
    const QString root = QDir::cleanPath(QStringLiteral(HALIX_SOURCE_DIR));
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QStringList lines = QString::fromUtf8(test::readFileBytes(path)).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QString trimmed = line.trimmed();
            // Only the start of the line is looked at, so a literal in a comment that follows code
            // on the same line is still collected.
            if (trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1Char('*')) ||
                trimmed.startsWith(QLatin1String("/*")))
                continue;
            auto matches = literal.globalMatch(line);
            while (matches.hasNext()) {
                const QString key = matches.next().captured(1);
                // A key found again replaces its entry, so the file kept is the last one visited.
                // With the root "/x/src", the path "/x/src/app/A.cpp" is stored as "app/A.cpp".
                if (!isFileName(key))
                    keys.insert(key, path.mid(root.size() + 1));
            }
        }
    }
    return keys;
}

nlohmann::json readTable(const QString& code)
{
    const QByteArray bytes = test::readFileBytes(AppLocalizations::resourcePath(code));
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // for which is_object() is false, so callers can assert on the table instead of catching.
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

TEST(LocaleFiles, EachIsAnObjectOfTexts)
{
    for (const QString& code : kCodes) {
        const auto table = readTable(code);
        // Fatal, because the loop below calls key(), which only an object's iterator supports.
        ASSERT_TRUE(table.is_object()) << code.toStdString();
        EXPECT_FALSE(table.empty()) << code.toStdString();
        for (auto it = table.begin(); it != table.end(); ++it)
            EXPECT_TRUE(it.value().is_string()) << code.toStdString() << ": " << it.key();
    }
}

TEST(LocaleFiles, AllSixHoldTheSameKeys)
{
    QSet<QString> reference;
    const auto fr = readTable(QStringLiteral("fr"));
    for (auto it = fr.begin(); it != fr.end(); ++it)
        reference.insert(QString::fromStdString(it.key()));
    // Without this, six empty tables would agree with each other and the test would pass.
    ASSERT_FALSE(reference.isEmpty()) << "the French table read empty";
    for (const QString& code : kCodes) {
        const auto table = readTable(code);
        QSet<QString> keys;
        for (auto it = table.begin(); it != table.end(); ++it)
            keys.insert(QString::fromStdString(it.key()));
        // Both differences are needed: this one finds keys missing from the language, the next one
        // keys that only the language has. ADD_FAILURE does not stop the test, so a single run
        // lists them all.
        for (const QString& key : reference - keys)
            ADD_FAILURE() << code.toStdString() << " lacks " << key.toStdString();
        for (const QString& key : keys - reference)
            ADD_FAILURE() << "fr lacks " << key.toStdString() << " (present in " << code.toStdString() << ")";
    }
}

TEST(LocaleFiles, EveryKeyUsedInTheCodeIsInEveryTable)
{
    const auto used = keysUsedInSources();
    // An empty result, from a wrong source folder for example, would leave the loops with nothing
    // to check.
    ASSERT_FALSE(used.isEmpty());
    for (const QString& code : kCodes) {
        const auto table = readTable(code);
        ASSERT_TRUE(table.is_object()) << code.toStdString();
        for (auto it = used.begin(); it != used.end(); ++it) {
            EXPECT_TRUE(table.contains(it.key().toStdString()))
                << code.toStdString() << ".json lacks \"" << it.key().toStdString() << "\" used in "
                << it.value().toStdString();
        }
    }
}

// A language names a dialplan with one word wherever it appears: every text whose English
// says "dialplan" holds a word that starts with that language's (its plural, a compound).
TEST(LocaleFiles, EachLanguageNamesTheDialplanWithOneWord)
{
    struct Word
    {
        const char* code;
        const char* pattern;
    };
    // The patterns cover plurals that change inside the word: "wählpl(an|än)" takes both
    // "Wählplan" and "Wählpläne", and "pian[oi]" takes "piano" and "piani".
    const Word words[] = {{"en", "dialplan"}, {"fr", "plan"},     {"de", "wählpl(an|än)"},
                          {"es", "plan"},     {"it", "pian[oi]"}, {"nl", "kiesplan"}};
    const auto english = readTable(QStringLiteral("en"));
    QStringList keys;
    // get<std::string>() throws on a value that is not text, so this relies on the rule that
    // EachIsAnObjectOfTexts checks.
    for (auto it = english.begin(); it != english.end(); ++it)
        if (QString::fromStdString(it.value().get<std::string>())
                .contains(QLatin1String("dialplan"), Qt::CaseInsensitive))
            keys.append(QString::fromStdString(it.key()));
    ASSERT_GE(keys.size(), 10) << "the English texts that name a dialplan";
    for (const Word& word : words) {
        const auto table = readTable(QString::fromLatin1(word.code));
        // The boundary stands only in front, so endings are free: "kiesplannen" passes for
        // "kiesplan". Unicode properties make accented letters count as word characters; otherwise
        // the "plan" in "éplan" would seem to start a word.
        const QRegularExpression pattern(QStringLiteral("\\b(%1)").arg(QString::fromUtf8(word.pattern)),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
        for (const QString& key : keys) {
            // A key missing from the table reads as an empty text, so it fails the match with its
            // name instead of throwing.
            const QString text = QString::fromStdString(table.value(key.toStdString(), std::string()));
            EXPECT_TRUE(pattern.match(text).hasMatch())
                << word.code << ": " << key.toStdString() << " reads \"" << text.toStdString() << "\"";
        }
    }
}

} // namespace
} // namespace halix
