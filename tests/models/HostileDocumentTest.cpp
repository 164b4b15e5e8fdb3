// Documents built to break the reader: each ends in a read error or a correct value. Their
// cost is measured by bench_config (the many-key cases), not by a timer here.
#include "ConfigFixtures.h"

#include "models/AccountConfig.h"
#include "models/dialplan/Dialplans.h"

#include <functional>
#include <string>

using namespace halix;
using namespace halix::models;
using halix::json::Json;
using halix::test::fixtureBytes;

namespace {

// The sample document with `change` applied to its text form (tree edits of a 100,000-level
// value would themselves recurse).
std::string sampleWith(const std::function<void(Json&)>& change)
{
    // The sample is parsed again on each call, so one case's change does not reach another.
    Json doc = json::parse(fixtureBytes(QStringLiteral("account_config.json")));
    change(doc);
    return doc.dump();
}

// Replaces the string "@@" in `text` by `inner`.
std::string splice(std::string text, const std::string& inner)
{
    // The search includes the quotes, so the marker goes as a whole JSON string of four characters
    // and `inner` takes its place as raw JSON: "payload":"@@" with inner [1] becomes
    // "payload":[1].
    const auto at = text.find("\"@@\"");
    // This only records the failure; replace would then throw std::out_of_range for a position of
    // npos.
    EXPECT_NE(at, std::string::npos);
    text.replace(at, 4, inner);
    return text;
}

// A depth of 2 gives [[1]]. Repeating the brackets needs no recursion, whatever the depth.
std::string nestedArrays(int depth)
{
    return std::string(std::size_t(depth), '[') + "1" + std::string(std::size_t(depth), ']');
}

// The sample with a module of an unknown type holding `payload` in its first dialplan.
std::string withUnknownModule(const std::string& payload)
{
    // The tree holds just the short marker when it is dumped; the payload goes into the finished
    // text. The module is appended, which fixes its index for the expected path.
    return splice(sampleWith([](Json& doc) {
                      doc["dialPlans"]["AllDialPlans"][0]["modules"].push_back(
                          Json{{"ModuleType", "FutureModule"}, {"defaultLabel", "future"}, {"name", "Future1"}, {"label", nullptr},
                               {"xPos", 4.0}, {"yPos", 2.0}, {"shared", false}, {"note", nullptr},
                               {"payload", "@@"}});
                  }),
                  payload);
}

// A count of 2 with prefix k and value 1 gives {"k0":1,"k1":1}. The value is written as raw JSON,
// so a text must bring its own quotes.
std::string manyKeys(int count, const char* prefix, const char* value)
{
    std::string out = "{";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += '"';
        out += prefix;
        out += std::to_string(i);
        out += "\":";
        out += value;
    }
    return out + "}";
}

// One row of the table: a document, and either the error its read must end in or a check of the
// record it gives.
struct HostileCase
{
    const char* name;
    // A function instead of a text, so a document of many kilobytes is built when its case runs
    // and not while the table is initialised.
    std::function<std::string()> document;
    // Empty: the read succeeds and `check` looks at the result.
    QString errorPathPrefix;
    // May stand anywhere in the reason, whereas the path has to begin with its prefix.
    QString errorReasonPart;
    // Null in the rows that expect an error. The test branches on this and not on errorPathPrefix,
    // which is also empty for malformed JSON.
    std::function<void(const AccountConfig&, const QByteArray& input)> check;
};

// GoogleTest prints parameters with this operator, so a failure shows the case name.
std::ostream& operator<<(std::ostream& os, const HostileCase& c)
{
    return os << c.name;
}

// Has to stay above kCases, which uses it during its own initialisation; objects in one source
// file are initialised in the order of their definitions.
const QString kModulePath = QStringLiteral("dialPlans.AllDialPlans[0].modules[%1].payload");

// Gives the index of the module that withUnknownModule appends: with 3 modules in the sample, the
// new one is modules[3]. It runs while kCases is initialised, so the fixture must be readable by
// then.
int sampleModuleCount()
{
    const Json doc = json::parse(fixtureBytes(QStringLiteral("account_config.json")));
    return int(doc["dialPlans"]["AllDialPlans"][0]["modules"].size());
}

const HostileCase kCases[] = {
    {"deep_unknown_module",
     [] { return withUnknownModule(nestedArrays(100000)); },
     kModulePath.arg(sampleModuleCount()) + QStringLiteral("[0][0]"),
     QStringLiteral("nested deeper than 512 levels"),
     nullptr},
    {"deep_unknown_top_level_key",
     [] { return splice(sampleWith([](Json& doc) { doc["extra"] = "@@"; }), nestedArrays(10000)); },
     QStringLiteral("extra[0]"),
     QStringLiteral("nested deeper than 512 levels"),
     nullptr},
    {"unknown_module_nested_within_bound_is_kept",
     [] { return withUnknownModule(nestedArrays(400)); },
     {},
     {},
     [](const AccountConfig& config, const QByteArray& input) {
         // Equal trees show that the unknown module is kept with all 400 levels of its payload.
         EXPECT_EQ(json::parse(config.toBytes()), json::parse(input));
         EXPECT_EQ(json::dump(json::write(config)), config.toBytes());
     }},
    {"number_overflow",
     [] { return splice(sampleWith([](Json& doc) { doc["users"]["AllUsers"][0]["maxCall"] = "@@"; }), "1e999"); },
     QString(),
     QStringLiteral("malformed JSON"),
     nullptr},
    {"negative_number_overflow",
     [] { return splice(sampleWith([](Json& doc) { doc["users"]["AllUsers"][0]["maxCall"] = "@@"; }), "-1e309"); },
     QString(),
     QStringLiteral("malformed JSON"),
     nullptr},
    {"four_hundred_digits",
     [] {
         // Four hundred nines are close to 1e400, past the largest double of about 1.8e308. The
         // empty prefix matches every path, so this row pins the reason alone.
         return splice(sampleWith([](Json& doc) { doc["users"]["AllUsers"][0]["maxCall"] = "@@"; }),
                       std::string(400, '9'));
     },
     QString(),
     QStringLiteral("at byte"),
     nullptr},
    {"hundred_thousand_unknown_keys",
     [] {
         return splice(sampleWith([](Json& doc) { doc["users"]["AllUsers"][0]["extra"] = "@@"; }),
                       manyKeys(100000, "k", "1"));
     },
     {},
     {},
     [](const AccountConfig& config, const QByteArray&) {
         // The input differs from the sample in the extra keys alone, so the plain sample is the
         // expected result.
         const Json sample = json::parse(fixtureBytes(QStringLiteral("account_config.json")));
         EXPECT_EQ(json::parse(config.toBytes()), sample); // unknown keys are dropped
     }},
    {"hundred_thousand_function_keys",
     [] { return splice(sampleWith([](Json& doc) { doc["functionKey"] = "@@"; }), manyKeys(100000, "fk", "\"*1\"")); },
     {},
     {},
     [](const AccountConfig& config, const QByteArray&) {
         // Entries keep the order of the document and count from 0, so the last of 100000 is
         // fk99999.
         ASSERT_EQ(config.functionKeys.size(), 100000);
         EXPECT_EQ(config.functionKeys.entries().last().first, QStringLiteral("fk99999"));
         EXPECT_EQ(config.functionKeys.value(QStringLiteral("fk51234")), QStringLiteral("*1"));
     }},
    {"repeated_key_in_a_large_object_keeps_its_place",
     [] {
         std::string keys = manyKeys(100, "fk", "\"*1\"");
         // Takes off the closing brace so that a second fk3 can be added before the object is
         // closed again.
         keys.pop_back();
         keys += R"(,"fk3":"*9"})";
         return splice(sampleWith([](Json& doc) { doc["functionKey"] = "@@"; }), keys);
     },
     {},
     {},
     [](const AccountConfig& config, const QByteArray&) {
         // The text has 101 keys but gives 100 entries: the second fk3 replaces the value of the
         // first, which stays at index 3.
         ASSERT_EQ(config.functionKeys.size(), 100);
         EXPECT_EQ(config.functionKeys.entries()[3].first, QStringLiteral("fk3"));
         EXPECT_EQ(config.functionKeys.entries()[3].second, QStringLiteral("*9"));
     }},
};

class HostileDocument : public ::testing::TestWithParam<HostileCase>
{};

} // namespace

TEST_P(HostileDocument, EndsInAReadErrorOrACorrectValue)
{
    const HostileCase& c = GetParam();
    const std::string text = c.document();
    const QByteArray input(text.data(), qsizetype(text.size()));
    if (!c.check) {
        // Only ReadError is caught here; an exception of another type fails the test through
        // GoogleTest.
        try {
            AccountConfig::fromBytes(input);
            FAIL() << "the document was read";
        } catch (const json::ReadError& e) {
            // The path can hold hundreds of [0] steps, so the message shows its first 200
            // characters.
            EXPECT_TRUE(e.path().startsWith(c.errorPathPrefix)) << e.path().left(200).toStdString();
            EXPECT_TRUE(e.reason().contains(c.errorReasonPart)) << e.reason().toStdString();
            if (!c.errorPathPrefix.isEmpty()) {
                // The path must stay bounded by the nesting limit and not grow with the input: for
                // 100,000 nested arrays it may hold at most 516 brackets.
                EXPECT_LE(e.path().count(QLatin1Char('[')), 512 + 4);
            }
        }
        return;
    }
    AccountConfig config;
    ASSERT_NO_THROW(config = AccountConfig::fromBytes(input));
    c.check(config, input);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, HostileDocument, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
