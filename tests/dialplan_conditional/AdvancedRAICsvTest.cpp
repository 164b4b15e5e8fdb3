/*
 * Feeds small CSV byte strings to the import and checks the entries, the unusable rows and the
 * failure text. A file is either read, with bad rows set aside beside the good ones, or refused as
 * a whole with both lists empty. The last test turns the rows set aside into lines of text.
 */
#include "Printers.h"
#include "support/ConsoleCapture.h"

#include "models/dialplan/module/conditional/advanced_rai/AdvancedRAICsv.h"

#include <gtest/gtest.h>

using namespace halix;

namespace {

using Entries = QList<AdvancedRAIChoice>;

} // namespace

TEST(AdvancedRAICsv, RowsGiveEntriesOfTheirFirstTwoCells)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        Entries entries;
        int unusable;
    };
    // An unquoted number is rewritten in a plain form while a quoted one keeps its text: 007 gives
    // "7" and 1e2 gives "100.0", but a quoted 007 stays "007". The byte-order mark is a literal of
    // its own because a hex escape runs on through the hex digits after it and would swallow the
    // 1.
    const Case cases[] = {
        {"header skipped", "#key,value\n1,first\n2,second\n", {{"1", "first"}, {"2", "second"}}, 0},
        {"# anywhere in the first cell", "a#b,x\n3,y\n", {{"3", "y"}}, 0},
        {"# in the value does not skip", "4,a#b\n", {{"4", "a#b"}}, 0},
        {"unquoted numbers", "007,x\n01,2.50\n-3,1e2\n", {{"7", "x"}, {"1", "2.5"}, {"-3", "100.0"}}, 0},
        {"quoted texts stay", "\"007\",\"2.50\"\n", {{"007", "2.50"}}, 0},
        {"quoted comma, newline and quote",
         "\"a,b\",\"line1\nline2\"\n\"say \"\"hi\"\"\",x\n",
         {{"a,b", "line1\nline2"}, {"say \"hi\"", "x"}},
         0},
        {"further cells ignored", "1,a,b,c\n", {{"1", "a"}}, 0},
        {"no newline at the end", "1,a\n2,b", {{"1", "a"}, {"2", "b"}}, 0},
        {"CRLF rows", "1,a\r\n2,b\r\n", {{"1", "a"}, {"2", "b"}}, 0},
        {"last row ends in a lone CR", "1,a\r\n2,b\r", {{"1", "a"}, {"2", "b"}}, 0},
        {"single row ending in a lone CR", "1,a\r", {{"1", "a"}}, 0},
        {"quoted CR at the end stays", "1,\"a\r\"", {{"1", "a\r"}}, 0},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "1,a\n",
         {{"1", "a"}},
         0},
        {"empty cells", ",\n", {{"", ""}}, 0},
        {"text next to numbers", "12a,1 2\n", {{"12a", "1 2"}}, 0},
        {"one-cell rows are unusable", "solo\n1,a\n\n2,b\n", {{"1", "a"}, {"2", "b"}}, 2},
        {"empty file", "", {}, 0},
    };
    for (const auto& c : cases) {
        const AdvancedRAICsvImport result = AdvancedRAICsv::read(c.file);
        EXPECT_EQ(result.failure, std::nullopt) << c.what;
        EXPECT_EQ(result.entries, c.entries) << c.what;
        // In the one-cell case both "solo" and the blank line between the good rows count, hence
        // 2.
        EXPECT_EQ(result.unusableRows.size(), c.unusable) << c.what;
    }
}

TEST(AdvancedRAICsv, RefusedFilesGiveNothing)
{
    struct Case
    {
        QByteArray file;
        const char* failure; // the start of the failure text
    };
    using namespace Qt::StringLiterals;
    // The _ba suffix keeps the bytes after a NUL, where a plain const char* would end at it. The
    // octet in the message counts from 0: in the first NUL case three bytes come before it, so it
    // is octet 3.
    const Case cases[] = {
        {"1,\"open\n2,b\n", "Guillemet non ferm"},                        // a quote still open at the end
        {"1,a\n\"x", "Guillemet non ferm"},                               // the same on the last row
        {"1,\xff\n", "Le fichier n'est pas un texte UTF-8"},              // not UTF-8
        {"1,caf\xc3\n", "Le fichier n'est pas un texte UTF-8"},           // a cut sequence
        {"1,a\0b\n"_ba, "Le fichier contient un octet nul (octet 3)"},    // NUL in a value
        {"\"1\0\",a\n"_ba, "Le fichier contient un octet nul (octet 2)"}, // NUL in a quoted cell
        {"1,a\n\0"_ba, "Le fichier contient un octet nul (octet 4)"},     // NUL at the end
    };
    for (const auto& c : cases) {
        const AdvancedRAICsvImport result = AdvancedRAICsv::read(c.file);
        ASSERT_TRUE(result.failure.has_value()) << c.file.toStdString();
        EXPECT_TRUE(result.failure->startsWith(QString::fromUtf8(c.failure))) << result.failure->toStdString();
        // In the second case the row 1,a is well formed, yet it must not come through: a refusal
        // gives no partial import.
        EXPECT_TRUE(result.entries.isEmpty());
        EXPECT_TRUE(result.unusableRows.isEmpty());
    }
}

TEST(AdvancedRAICsv, UnusableRowsGiveTwoLinesEach)
{
    const AdvancedRAICsvImport result = AdvancedRAICsv::read("solo\n1,a\n\"x,y\"\n");
    ASSERT_EQ(result.unusableRows.size(), 2);
    const QStringList lines = AdvancedRAICsv::unusableRowLines(result, "Row not treated:");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], result.unusableRows[0].error);
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_EQ(lines[1], "Row not treated: solo");
    EXPECT_EQ(lines[3], "Row not treated: x,y");
}
