// json::parse against the library's own parser: the same tree (key order, number kinds, repeated
// keys) for every document it reads, and the same wording for every document it refuses.
#include "ConfigFixtures.h"

#include <string>

using namespace halix;
using halix::json::Json;
using halix::test::fixtureBytes;

namespace {

// The same values of the same kinds in the same order (operator== takes 1 and 1u as equal,
// and 0.0 as -0.0).
::testing::AssertionResult sameTree(const Json& got, const Json& want, const std::string& at = "$")
{
    // Signed, unsigned and float numbers are separate types, so 60.0 read as the integer 60 fails
    // here. The branches below rely on this check: get_ref on `want` would throw if it were not an
    // object too.
    if (got.type() != want.type())
        return ::testing::AssertionFailure() << at << ": " << got.type_name() << " " << got.dump() << ", expected "
                                             << want.type_name() << " " << want.dump();
    if (got.is_object()) {
        const auto& a = got.get_ref<const Json::object_t&>();
        const auto& b = want.get_ref<const Json::object_t&>();
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << at << ": " << a.size() << " keys, expected " << b.size();
        // Keys are compared by position, so the same keys in another order fail. Adding an offset
        // to begin() needs an object type with random-access iterators.
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto& x = *(a.begin() + std::ptrdiff_t(i));
            const auto& y = *(b.begin() + std::ptrdiff_t(i));
            if (x.first != y.first)
                return ::testing::AssertionFailure() << at << ": key " << x.first << ", expected " << y.first;
            // The path grows with each level, so a difference inside {"a": {"c": 3}} is reported
            // at $.a.c.
            if (auto r = sameTree(x.second, y.second, at + "." + x.first); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (got.is_array()) {
        if (got.size() != want.size())
            return ::testing::AssertionFailure() << at << ": " << got.size() << " elements, expected " << want.size();
        for (std::size_t i = 0; i < got.size(); ++i)
            if (auto r = sameTree(got[i], want[i], at + "[" + std::to_string(i) + "]"); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    // Comparing the printed form tells -0.0 from 0.0, which operator== takes as equal.
    if (got.dump() != want.dump())
        return ::testing::AssertionFailure() << at << ": " << got.dump() << ", expected " << want.dump();
    return ::testing::AssertionSuccess();
}

// A depth of 2 with "[", "1" and "]" gives [[1]]. An opening part of {"a": with a closing brace
// nests objects in the same way.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close)
{
    std::string out;
    for (int i = 0; i < depth; ++i)
        out += open;
    out += inner;
    for (int i = 0; i < depth; ++i)
        out += close;
    return out;
}

// A count of 2 gives {"key0":0,"key1":1}. The tail goes in as raw text before the closing brace,
// so after other keys it must begin with its own comma; this is how a row repeats a key.
std::string keys(int count, const std::string& tail)
{
    std::string out = "{";
    for (int i = 0; i < count; ++i)
        out += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
    return out + tail + "}";
}

// One row of a table. The text is a std::string because some rows hold a NUL byte, at which a C
// string would end.
struct TextCase
{
    const char* name;
    std::string text;
};

// GoogleTest prints parameters with this operator; the name stands in for a text that may be long
// or hold control bytes.
std::ostream& operator<<(std::ostream& os, const TextCase& c)
{
    return os << c.name;
}

const TextCase kReadable[] = {
    {"integers", "[0, 5, -5, 9223372036854775807, -9223372036854775808, 18446744073709551615, 9223372036854775808]"},
    {"integers_past_64_bits_are_floats", "[18446744073709551616, -9223372036854775809, 123456789012345678901234567]"},
    {"negative_zero", R"({"day": "2024-01-05", "n": -0, "f": -0.0, "e": -0e3, "list": [-0,0, -0 ]})"},
    {"negative_zero_in_a_text_only", R"({"range": "-0 to 5", "n": 0})"},
    {"floats", "[1.0, 60.0, 1e5, 1E+5, 2.5e-3, 4.9e-324, 1e-400, 1.7976931348623157e308, 0.1, 3.141592653589793]"},
    {"texts", R"(["", "é", "\u00e9", "\ud83d\ude00", "\u0000", "\"\\\/\b\f\n\r\t", "日本", "a\u001fb"])"},
    {"key_order", R"({"z": 1, "a": {"y": true, "b": null}, "m": [false]})"},
    {"repeated_key", R"({"a": 1, "b": 2, "a": {"c": 3}})"},
    {"repeated_key_nested", R"({"x": {"k": 1, "k": {"z": 2, "z": [3]}}, "x": {"k": 4}})"},
    {"repeated_key_in_a_large_object", keys(40, R"(,"key3":"again","key39":{"a":1})")},
    {"many_keys", keys(5000, "")},
    {"empty_containers", R"([{}, [], {"a": []}, [[{}]]])"},
    {"top_level_text", R"("text")"},
    {"top_level_number", "42"},
    {"top_level_null", " null "},
    {"byte_order_mark", "\xEF\xBB\xBF{\"a\": 1}"},
    {"whitespace", " \t\r\n[ 1 ,\n 2 ]\n"},
    {"arrays_nested_512_levels", nested(512, "[", "1", "]")},
    {"objects_nested_512_levels", nested(512, "{\"a\":", "1", "}")},
};

// Holds no state; it ties one table of documents to one test body, as do the two fixture classes
// below.
class ParserReads : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ParserReads, AsTheLibraryParserDoes)
{
    const std::string& text = GetParam().text;
    // json::parse takes a string view or a QByteArray, and both ways in must give the library's
    // tree.
    EXPECT_TRUE(sameTree(json::parse(std::string_view(text)), Json::parse(text)));
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    EXPECT_TRUE(sameTree(json::parse(bytes), Json::parse(text)));
}

// Each name becomes part of a test name, so it must be unique within its table and hold letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, ParserReads, ::testing::ValuesIn(kReadable),
                         [](const auto& info) { return std::string(info.param.name); });

// The library's parser must refuse each of these texts as well, because the test takes the
// expected words from its exception. A text that json::parse alone refuses belongs in
// kTextAfterTheValue or in the nesting test. In latin1_byte, the byte E9 opens a sequence of
// several bytes in UTF-8, but a quote follows it.
const TextCase kRefused[] = {
    {"empty", ""},
    {"blank", " \n"},
    {"unclosed", "{\"a\": [1, 2}"},
    {"trailing_comma", "{\"a\": 1,}"},
    {"missing_comma", "[1 2]"},
    {"missing_colon", "{\"a\" 1}"},
    {"trailing_text", "{} x"},
    {"leading_zero", "[01]"},
    {"bare_point", "[1.]"},
    {"bare_minus", "[-]"},
    {"single_quotes", "['a']"},
    {"bad_literal", "[nul]"},
    {"bad_escape", R"(["\x"])"},
    {"lone_high_surrogate", R"(["\ud800"])"},
    {"lone_low_surrogate", R"(["\udc00"])"},
    {"high_surrogate_then_letter", R"(["\ud800\u0041"])"},
    {"latin1_byte", "[\"caf\xE9\"]"},
    {"control_character", "[\"a\x01\"]"},
    {"overflow", "[1e999]"},
    {"negative_overflow", "{\"a\": -1e309}"},
    {"four_hundred_digits", "[" + std::string(400, '9') + "]"},
};

class ParserRefuses : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ParserRefuses, WithTheLibraryParsersWords)
{
    const std::string& text = GetParam().text;
    // Filled in by the catch block below. If the library reads the text instead, FAIL returns from
    // the test, so the second half does not run with empty words, which any reason would start
    // with.
    QString words;
    try {
        const Json read = Json::parse(text);
        FAIL() << "the library parser read " << read.dump();
    } catch (const Json::exception& e) {
        // without the text the library quotes ("last read"), where a secret may stand
        words = QStringLiteral("malformed JSON: ") +
                QString::fromUtf8(e.what()).section(QStringLiteral("; last read: "), 0, 0);
    }
    try {
        const Json read = json::parse(std::string_view(text));
        FAIL() << "json::parse read " << read.dump();
    } catch (const json::ReadError& e) {
        EXPECT_TRUE(e.path().isEmpty()) << e.path().toStdString();
        // Only the start is compared, so the reason may go on after the library's words.
        EXPECT_TRUE(e.reason().startsWith(words)) << e.reason().toStdString() << "\n" << words.toStdString();
        EXPECT_FALSE(e.reason().contains(QStringLiteral("last read"))) << e.reason().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ParserRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// The library's reader takes a NUL byte for the end of the text; json::parse refuses whatever
// follows the value, a NUL byte included.
const TextCase kTextAfterTheValue[] = {
    {"number_then_nul", std::string("123\0", 4)},
    {"object_then_nul_then_words", std::string("{\"a\": 1}\0 ignored", 17)},
    {"object_then_nul", std::string("{}\0", 3)},
    {"array_then_nul_then_text", std::string("[1]\0x", 5)},
    {"string_then_blank_then_nul", std::string("\"a\" \0", 5)},
    {"document_then_nul_then_document", std::string("{\"a\":1}\0{\"b\":2}", 15)},
    {"number_then_text", "123 x"},
    {"object_then_object", "{} {}"},
};

class ParserRefusesTextAfterTheValue : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ParserRefusesTextAfterTheValue, WhateverItIs)
{
    const std::string& text = GetParam().text;
    // The length is passed explicitly here, as it is in the table rows that hold a NUL. Without it
    // the text would end at that byte, and the first row would be a plain 123.
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    // Runs the same text through both overloads, the string view first and then the QByteArray.
    for (const bool fromBytes : {false, true}) {
        try {
            const Json read = fromBytes ? json::parse(bytes) : json::parse(std::string_view(text));
            // ADD_FAILURE keeps the loop going, so the second overload is tried even when the
            // first one reads the text.
            ADD_FAILURE() << "json::parse read " << read.dump();
        } catch (const json::ReadError& e) {
            EXPECT_TRUE(e.path().isEmpty()) << e.path().toStdString();
            EXPECT_TRUE(e.reason().startsWith(QStringLiteral("malformed JSON"))) << e.reason().toStdString();
            const auto nul = text.find('\0');
            if (nul != std::string::npos) {
                // The byte is counted from 0: for 123 and a NUL it is 3. In
                // string_then_blank_then_nul the blank after the value is allowed, and the NUL at
                // byte 4 is the one named. Rows without a NUL are held only to the start of the
                // reason.
                EXPECT_EQ(e.reason(), QStringLiteral("malformed JSON: text after the value at byte %1").arg(nul));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ParserRefusesTextAfterTheValue, ::testing::ValuesIn(kTextAfterTheValue),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Makes the same comparison on the account document that the record tests start from.
TEST(Parser, ReadsTheSampleSiteAsTheLibraryParserDoes)
{
    const QByteArray bytes = fixtureBytes(QStringLiteral("account_config.json"));
    EXPECT_TRUE(sameTree(json::parse(bytes), Json::parse(bytes.toStdString())));
}

TEST(Parser, RefusesNestingPastTheLimitAtItsPath)
{
    // In 513 nested arrays the innermost is the one refused. It lies inside 512 others, and each
    // adds one [0] to its path.
    std::string arrayPath;
    for (int i = 0; i < 512; ++i)
        arrayPath += "[0]";
    std::string objectPath = "a";
    // Starts at 1 because the first key is already there without a dot; the loop adds 511 more,
    // which makes 512 steps.
    for (int i = 1; i < 512; ++i)
        objectPath += ".a";
    // In the third row the outer object takes up one of the 512 levels, so "deep" is followed by
    // 511 steps and not 512. substr(3) drops one [0], which is three characters long.
    const std::pair<std::string, std::string> cases[] = {
        {nested(513, "[", "1", "]"), arrayPath},
        {nested(513, "{\"a\":", "1", "}"), objectPath},
        {"{\"ok\": 1, \"deep\": " + nested(600, "[", "", "]") + "}", "deep" + arrayPath.substr(3)},
    };
    for (const auto& [text, path] : cases) {
        try {
            const Json read = json::parse(std::string_view(text));
            ADD_FAILURE() << "read a document " << path.size() / 3 << " levels deep";
        } catch (const json::ReadError& e) {
            // The path must match in full, which pins the exact level at which reading stops.
            EXPECT_EQ(e.path().toStdString(), path);
            EXPECT_EQ(e.reason(), QStringLiteral("nested deeper than 512 levels"));
        }
    }
}

// The library quotes the last token read in its words, a value of megabytes whole; the reason
// keeps the start of its words only.
TEST(Parser, RefusesALongValueInAFewWords)
{
    // 1 << 20 is 1,048,576 digits, used below both inside a string and as a number.
    const std::string mb(1 << 20, '7');
    // The fault lies after the long value in the first row, at the end of the input inside it in
    // the second, and in the value itself, too large for a double, in the third.
    const std::pair<const char*, std::string> cases[] = {
        {"string_then_text", "{\"a\": \"" + mb + "\"} trailing"},
        {"unclosed_string", "[\"" + mb},
        {"number_overflow", "[" + mb + "]"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        try {
            const Json read = json::parse(std::string_view(text));
            ADD_FAILURE() << "read " << read.dump().size() << " bytes";
        } catch (const json::ReadError& e) {
            EXPECT_TRUE(e.reason().startsWith(QStringLiteral("malformed JSON: [json.exception.")))
                << e.reason().left(200).toStdString();
            // Far below the 1,048,576 characters of the value, so a reason that quoted it whole
            // would fail here.
            EXPECT_LT(e.reason().size(), 1100);
        }
    }
}

TEST(Parser, ReadsATextPastTheSharedParsersSizeAsTheLibraryParserDoes)
{
    std::string text = "[";
    // Repeats one object until the text passes 9 MiB, which is 9,437,184 bytes. Each object ends
    // with a comma, so the closing "end" element is needed to keep the list well-formed.
    while (text.size() < 9 * 1024 * 1024)
        text += R"({"name":"Étape","x":60.0,"n":-12,"u":7,"on":true,"note":null},)";
    text += R"("end"])";
    EXPECT_TRUE(sameTree(json::parse(std::string_view(text)), Json::parse(text)));
    // A small text read after the large one must still give the library's tree.
    EXPECT_TRUE(sameTree(json::parse(std::string_view(R"({"small":[1]})")), Json::parse(R"({"small":[1]})")));
}
