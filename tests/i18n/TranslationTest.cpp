/*
 * Checks how translation keys become texts: lookup, placeholder filling, singular forms, messages
 * split into parts, switching of the interface language and the table of known languages. Lookups
 * take no table as argument; they read the one installed through AppLocalizations::install(),
 * which is state shared by the whole process. A test therefore installs its table first and looks
 * up afterwards, and the previous table has to be put back at the end. The TranslationTest fixture
 * does that around each of its tests, while the one LanguageTable test that installs tables does
 * it by hand. The bundled tables are read as well, so some expectations depend on their real
 * texts.
 */
#include "i18n/Translation.h"
#include "i18n/Message.h"
#include "i18n/TranslationForms.h"
#include "models/Language.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

namespace halix {
namespace {

// Installs a table for the test and puts the previous one back afterwards.
class TranslationTest : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = AppLocalizations::of(); }
    void TearDown() override { AppLocalizations::install(m_previous); }

    // ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed load
    // the test body goes on with the table that was installed before.
    void installTable(const QByteArray& json, const QString& languageCode = QStringLiteral("en"))
    {
        AppLocalizations table(languageCode);
        ASSERT_TRUE(table.loadFromJson(json));
        AppLocalizations::install(table);
    }

private:
    // Filled in SetUp before the body installs anything. TearDown also runs when an ASSERT ends
    // the body early, so the table is put back then too.
    AppLocalizations m_previous;
};

struct LookupCase
{
    const char* name;
    QString key;
    QStringList values;
    QString expected;
};

TEST_F(TranslationTest, LookupAndPlaceholders)
{
    // The value of "count" is a number on purpose: the table still loads, and the lookup gives
    // "42".
    installTable(R"({
        "shared.save": "Save",
        "pair": "$1 / $2",
        "twice": "$1 and $1",
        "one": "only $1",
        "three": "$1 $2 $3",
        "count": 42,
        "ten": "$10!"
    })");
    // The values replace their placeholders as plain text, one after the other. That is why "$10!"
    // with "z" reads "z0!": "$1" is found inside "$10" and the 0 stays. A null key has an answer
    // of its own, "NULL KEY", whether or not values are given, unlike a key that the table lacks.
    const LookupCase cases[] = {
        {"no values", QStringLiteral("shared.save"), {}, QStringLiteral("Save")},
        {"empty values", QStringLiteral("shared.save"), QStringList{}, QStringLiteral("Save")},
        {"two values", QStringLiteral("pair"), {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("a / b")},
        {"placeholder twice", QStringLiteral("twice"), {QStringLiteral("x")}, QStringLiteral("x and x")},
        // The first value is put in first and then takes part in the replacement of "$2".
        {"value holding a later placeholder",
         QStringLiteral("pair"),
         {QStringLiteral("$2"), QStringLiteral("b")},
         QStringLiteral("b / b")},
        {"extra values ignored",
         QStringLiteral("one"),
         {QStringLiteral("a"), QStringLiteral("b")},
         QStringLiteral("only a")},
        {"extra placeholders kept", QStringLiteral("three"), {QStringLiteral("a")}, QStringLiteral("a $2 $3")},
        {"dollar one replaced inside dollar ten", QStringLiteral("ten"), {QStringLiteral("z")}, QStringLiteral("z0!")},
        {"number value gives its digits", QStringLiteral("count"), {}, QStringLiteral("42")},
        {"missing key", QStringLiteral("nope.nope"), {}, QStringLiteral("Key not found")},
        {"missing key with values", QStringLiteral("nope"), {QStringLiteral("a")}, QStringLiteral("Key not found")},
        {"empty key", QStringLiteral(""), {}, QStringLiteral("Key not found")},
        {"null key", QString(), {}, QStringLiteral("NULL KEY")},
        {"null key with values", QString(), {QStringLiteral("a")}, QStringLiteral("NULL KEY")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getTranslation(c.key, c.values), c.expected) << c.name;
}

// A message's placeholders are the records it names, each its own part between the words; its
// text is the translation filled with them.
TEST(MessageParts, PlaceholdersBecomeRecordsBetweenTheWords)
{
    using Part = Message::Part;
    // In each expected part, the flag is true for a record and false for words of the text.
    struct Case
    {
        const char* name;
        QString text;
        QStringList records;
        QList<Part> parts;
    };
    // No empty words are expected where a placeholder opens or closes the text: "$2 of $1" gives
    // three parts, not five. Records are put in without being searched again, so the record "$2"
    // in "$1 / $2" stays "$2".
    const Case cases[] = {
        {"words alone", QStringLiteral("Saved"), {}, {{QStringLiteral("Saved"), false}}},
        {"quoted record",
         QStringLiteral("“$1” cannot be read."),
         {QStringLiteral("a.csv")},
         {{QStringLiteral("“"), false}, {QStringLiteral("a.csv"), true}, {QStringLiteral("” cannot be read."), false}}},
        {"two records, the second first",
         QStringLiteral("$2 of $1"),
         {QStringLiteral("a"), QStringLiteral("b")},
         {{QStringLiteral("b"), true}, {QStringLiteral(" of "), false}, {QStringLiteral("a"), true}}},
        {"placeholder without a record kept",
         QStringLiteral("$1 $2"),
         {QStringLiteral("a")},
         {{QStringLiteral("a"), true}, {QStringLiteral(" $2"), false}}},
        {"a record of placeholders kept as it is",
         QStringLiteral("$1 / $2"),
         {QStringLiteral("$2"), QStringLiteral("b")},
         {{QStringLiteral("$2"), true}, {QStringLiteral(" / "), false}, {QStringLiteral("b"), true}}},
        {"dollar ten reads dollar one",
         QStringLiteral("$10!"),
         {QStringLiteral("z")},
         {{QStringLiteral("z"), true}, {QStringLiteral("0!"), false}}},
        {"a lone dollar", QStringLiteral("5 $"), {QStringLiteral("z")}, {{QStringLiteral("5 $"), false}}},
    };
    for (const Case& c : cases) {
        const Message message = Message::filled(c.text, c.records);
        EXPECT_EQ(message.parts, c.parts) << c.name;
        // The two ways of filling are compared only when no record holds a dollar. For "$1 / $2"
        // with "$2" and "b", the parts read "$2 / b", while replacing value after value, as in
        // LookupAndPlaceholders, gives "b / b".
        if (!c.records.join(QString()).contains(QLatin1Char('$'))) {
            EXPECT_EQ(message.text(), fillPlaceholders(c.text, c.records)) << c.name;
        }
    }
    // The space between the words and the record belongs to the words, so the record part holds
    // the bare name.
    const Message naming = Message::naming(QStringLiteral("Delete"), QStringLiteral("Ann"));
    EXPECT_EQ(naming.parts, (QList<Part>{{QStringLiteral("Delete "), false}, {QStringLiteral("Ann"), true}}));
    EXPECT_EQ(naming.prefixed(QStringLiteral("- ")).text(), QStringLiteral("- Delete Ann"));
}

TEST_F(TranslationTest, CountsTakeTheSingularFormOfTheirLanguage)
{
    struct Case
    {
        const char* language;
        qint64 count;
        const char* key;
        const char* expected;
    };
    // French reads 0 and 1 in the singular, the other languages only 1; a key without a
    // singular form keeps its only text.
    const Case cases[] = {
        {"fr", 0, "groups", "groupe"},   {"fr", 1, "groups", "groupe"}, {"fr", 2, "groups", "groupes"},
        {"en", 0, "groups", "groupes"},  {"en", 1, "groups", "groupe"}, {"de", 1, "groups", "groupe"},
        {"en", -1, "groups", "groupes"}, {"fr", 1, "sites", "sites"},   {"fr", 12, "sites", "sites"},
    };
    for (const Case& c : cases) {
        // The same texts are installed again under each language, because it is the language code
        // that decides which counts are singular. The singular is stored under the key with ".one"
        // added: for 0 groups, "fr" reads "groups.one" and gives "groupe", while "en" reads
        // "groups" and gives "groupes". A count of -1 is not singular in English.
        installTable(R"({"groups": "groupes", "groups.one": "groupe", "sites": "sites"})",
                     QString::fromLatin1(c.language));
        EXPECT_EQ(getCountTranslation(QString::fromLatin1(c.key), c.count), QString::fromUtf8(c.expected))
            << c.language << " " << c.count << " " << c.key;
    }
}

TEST_F(TranslationTest, NoTableInstalledReadsKeyNotFound)
{
    // A default-constructed object has no texts but does have a language code, "fr".
    AppLocalizations::install(AppLocalizations());
    EXPECT_EQ(AppLocalizations::of().languageCode(), QStringLiteral("fr"));
    EXPECT_EQ(getTranslation(QStringLiteral("notifications.success")), QStringLiteral("Key not found"));
}

TEST_F(TranslationTest, BadFileLeavesTableUnchanged)
{
    AppLocalizations table(QStringLiteral("en"));
    ASSERT_TRUE(table.loadFromJson(R"({"a": "A"})"));
    // The first input is valid JSON but not an object, and the second does not parse. A refused
    // load must keep the earlier texts, so "a" is looked up after each one.
    for (const QByteArray& bad : {QByteArray("[1, 2]"), QByteArray("{broken"), QByteArray("")}) {
        EXPECT_FALSE(table.loadFromJson(bad)) << bad.constData();
        EXPECT_EQ(table.translate(QStringLiteral("a")), QStringLiteral("A"));
    }
    // load() takes the bundled table of the object's own code, and reports false for "xx" instead
    // of leaving an unnoticed empty table.
    AppLocalizations missing(QStringLiteral("xx"));
    EXPECT_FALSE(missing.load());
}

TEST(LocaleSupport, OnlyTheSixInterfaceLanguages)
{
    struct Case
    {
        const char* locale;
        bool supported;
    };
    // Only the language part decides: "fr_CA" and "nl_BE" pass although their regions have no
    // table of their own. "ar" and "he" are in allLanguages() but are not interface languages, so
    // they are refused.
    const Case cases[] = {{"en_US", true}, {"en", true},    {"fr_FR", true}, {"fr_CA", true},
                          {"de", true},    {"es_ES", true}, {"nl_BE", true}, {"it", true},
                          {"ar", false},   {"he", false},   {"pt_BR", false}};
    for (const auto& c : cases)
        EXPECT_EQ(AppLocalizationsDelegate::isSupported(QLocale(QString::fromLatin1(c.locale))), c.supported)
            << c.locale;
}

TEST(LocaleSupport, DeprecatedCodeReadsCurrentForm)
{
    // "he" is also the form that the language table uses, so a locale given by the old code still
    // finds its entry.
    EXPECT_EQ(canonicalLanguageCode(QLocale(QStringLiteral("iw"))), QStringLiteral("he"));
    EXPECT_EQ(canonicalLanguageCode(QLocale(QStringLiteral("en_US"))), QStringLiteral("en"));
}

TEST_F(TranslationTest, SwitchingLanguageLoadsTheBundledTableAndTellsViews)
{
    // One object serves the whole process, so the language set here outlasts the test, which ends
    // on "fr".
    auto& localization = Localization::instance();
    // Connected before the first switch, so that both successful switches are counted.
    QSignalSpy spy(&localization, &Localization::languageChanged);
    ASSERT_TRUE(localization.setLanguage(QStringLiteral("de")));
    EXPECT_EQ(localization.languageCode(), QStringLiteral("de"));
    EXPECT_EQ(getTranslation(QStringLiteral("languages.fr")), QStringLiteral("Französisch"));
    ASSERT_TRUE(localization.setLanguage(QStringLiteral("fr")));
    EXPECT_EQ(getTranslation(QStringLiteral("languages.de")), QStringLiteral("Allemand"));
    EXPECT_EQ(spy.count(), 2);

    // A refused language must change nothing: the code stays "fr" and the signal count stays at 2,
    // so views are not told to redraw.
    EXPECT_FALSE(localization.setLanguage(QStringLiteral("ar")));
    EXPECT_EQ(localization.languageCode(), QStringLiteral("fr"));
    EXPECT_EQ(spy.count(), 2);
}

TEST(LanguageTable, NamesFlagsAndOrder)
{
    // The two lists run in parallel and follow the order of allLanguages(), so a new language goes
    // into both at the same position. The flag is not always the code: "en" shows "gb", "en_AU"
    // shows "au" and "nl_PE" shows "be".
    const QStringList names = {"fr", "en", "en_AU", "es", "de", "nl", "nl_PE", "ar", "he", "it"};
    const QStringList flags = {"fr", "gb", "au", "es", "de", "nl", "be", "sa", "il", "it"};
    // Fatal, because the loop indexes allLanguages() by the length of the names.
    ASSERT_EQ(allLanguages().size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Language language = allLanguages().at(i);
        EXPECT_EQ(languageName(language), names.at(i));
        EXPECT_EQ(getCountryShortName(language), flags.at(i)) << names.at(i).toStdString();
        // Name and language must convert both ways without loss, whereas toString() adds the
        // prefix "Language.", which fromLanguageName() does not accept.
        EXPECT_EQ(fromLanguageName(names.at(i)), language);
        EXPECT_EQ(toString(language), QStringLiteral("Language.") + names.at(i));
    }
    QStringList six;
    for (Language language : interfaceLanguages())
        six.append(languageName(language));
    // This order is not that of allLanguages(): here "de" comes before "es".
    EXPECT_EQ(six, (QStringList{"fr", "en", "de", "es", "nl", "it"}));
}

TEST(LanguageTable, FromLanguageNameIsExact)
{
    EXPECT_EQ(fromLanguageName(QStringLiteral("en_AU")), Language::en_AU);
    // Case, separator and surrounding spaces all count, and a text that does not match gives no
    // language rather than a default one.
    for (const char* text : {"EN", "en_au", "en-AU", " fr", "", "Language.fr"})
        EXPECT_EQ(fromLanguageName(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(LanguageTable, EveryLanguageHasAFlagAndAFullNameInEveryTable)
{
    // This is a plain TEST without the fixture, so it saves the installed table itself.
    const AppLocalizations previous = AppLocalizations::of();
    for (Language ui : interfaceLanguages()) {
        AppLocalizations table(languageName(ui));
        ASSERT_TRUE(table.load());
        // Has to come before the inner loop, since getLanguageFullName() reads the installed
        // table. Each of the interface languages must name all the languages, including those it
        // cannot be switched to.
        AppLocalizations::install(table);
        for (Language language : allLanguages()) {
            EXPECT_TRUE(QFile::exists(flagResourcePath(language))) << flagResourcePath(language).toStdString();
            EXPECT_NE(getLanguageFullName(language), QStringLiteral("Key not found"))
                << languageName(ui).toStdString() << " " << languageName(language).toStdString();
        }
    }
    AppLocalizations::install(previous);
}

} // namespace
} // namespace halix
