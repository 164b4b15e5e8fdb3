// Records of sign-in, save feedback, options, rights and the company tree.
#include "models/LoginPreferences.h"
#include "models/Options.h"
#include "models/SaveFeedback.h"
#include "models/UserRights.h"
#include "models/tree/TreeChild.h"
#include "models/tree/TreeChildData.h"
#include "models/tree/TreeChildDataType.h"
#include "models/tree/TreeCounts.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace halix;
using json::Json;

namespace {

// Parses inside the expression under test, so in the rejecting rows the parse runs within
// EXPECT_THROW too. Keep the literals well-formed JSON there, or the row would no longer be about
// the reader.
Json j(const char* text)
{
    return json::parse(std::string_view(text));
}

// Row shared by the LoginPreferences, SaveFeedback and TreeChild read tables. With ok set the read
// must not throw; with it clear the read must throw json::ReadError, and another exception type
// fails the test.
struct ReadCase
{
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char* name;
    const char* json;
    bool ok;
};

// GoogleTest finds this overload through the namespace of ReadCase and prints the row by name;
// without it a failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ReadCase& c)
{
    return os << c.name;
}

} // namespace

// ---- LoginPreferences ---------------------------------------------------------------

class LoginPreferencesRead : public testing::TestWithParam<ReadCase>
{
};

// Checks only whether the read throws; the values that come out of an accepted document are
// compared in the separate test below.
TEST_P(LoginPreferencesRead, AcceptsOrRejects)
{
    const ReadCase& c = GetParam();
    if (c.ok)
        EXPECT_NO_THROW(LoginPreferences::fromJson(j(c.json)));
    else
        EXPECT_THROW(LoginPreferences::fromJson(j(c.json)), json::ReadError);
}

// The client flag is the one lenient key in this table: it may be absent or null, but text is
// refused rather than converted. A token type of "4" in quotes is refused as well, so text never
// stands in for a number here.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginPreferencesRead,
    testing::Values(ReadCase{"complete", R"({"token":"a","refreshToken":"b","tokenType":4,"isClient":true})", true},
                    ReadCase{"client_absent", R"({"token":"a","refreshToken":"b","tokenType":4})", true},
                    ReadCase{"client_null", R"({"token":"a","refreshToken":"b","tokenType":4,"isClient":null})", true},
                    ReadCase{"client_text", R"({"token":"a","refreshToken":"b","tokenType":4,"isClient":"yes"})",
                             false},
                    ReadCase{"token_missing", R"({"refreshToken":"b","tokenType":4})", false},
                    ReadCase{"token_number", R"({"token":1,"refreshToken":"b","tokenType":4})", false},
                    ReadCase{"type_text", R"({"token":"a","refreshToken":"b","tokenType":"4"})", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The input lists its keys in the reverse of the order expected on output, which shows that
// writing follows a fixed order and not the order read. The null flag comes back as false and is
// then written as false, not as null.
TEST(LoginPreferences, StoredTypeWithFractionReadsAsWholeAndWritesFourKeysInOrder)
{
    const auto read =
        LoginPreferences::fromJson(j(R"({"isClient":null,"tokenType":4.0,"refreshToken":"r","token":"t"})"));
    EXPECT_EQ(read.tokenType, 4);
    EXPECT_FALSE(read.isClient);
    // Compared as text, because a comparison of parsed objects might not notice a change in key
    // order.
    EXPECT_EQ(read.toJson().dump(), R"({"token":"t","refreshToken":"r","tokenType":4,"isClient":false})");
}

// Row for the server's form of the token set. isClient is the expected flag and is looked at only
// when ok is true; in the rejecting rows it is just a filler.
struct AnswerCase
{
    const char* name;
    const char* json;
    bool ok;
    bool isClient;
};

class TokenAnswerRead : public testing::TestWithParam<AnswerCase>
{
};

// The server's form uses other key names than the stored one (token_type, refresh_token, client)
// and is stricter about the type: 2.0 is refused here, while fromJson takes 4.0 as 4.
TEST_P(TokenAnswerRead, ServerFormReadsStrictly)
{
    const AnswerCase& c = GetParam();
    // A refused answer gives no object to compare, so the row ends here.
    if (!c.ok) {
        EXPECT_THROW(LoginPreferences::fromTokenAnswer(j(c.json)), json::ReadError);
        return;
    }
    const auto read = LoginPreferences::fromTokenAnswer(j(c.json));
    // The accepted rows all carry T, R and 2, so these values are fixed in the body and only the
    // client flag comes from the row. A new accepted row has to use the same three values.
    EXPECT_EQ(read.token, "T");
    EXPECT_EQ(read.refreshToken, "R");
    EXPECT_EQ(read.tokenType, 2);
    EXPECT_EQ(read.isClient, c.isClient);
}

// A client value of the wrong kind is not an error in this form: "yes" simply reads as false. The
// stored form, by contrast, throws on the same text.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenAnswerRead,
    testing::Values(AnswerCase{"client_true", R"({"token_type":2,"token":"T","refresh_token":"R","client":true})", true,
                               true},
                    AnswerCase{"client_absent", R"({"token_type":2,"token":"T","refresh_token":"R"})", true, false},
                    AnswerCase{"client_yes_text", R"({"token_type":2,"token":"T","refresh_token":"R","client":"yes"})",
                               true, false},
                    AnswerCase{"type_fraction", R"({"token_type":2.0,"token":"T","refresh_token":"R"})", false, false},
                    AnswerCase{"type_text", R"({"token_type":"2","token":"T","refresh_token":"R"})", false, false},
                    AnswerCase{"refresh_missing", R"({"token_type":2,"token":"T"})", false, false},
                    AnswerCase{"token_null", R"({"token_type":2,"token":null,"refresh_token":"R"})", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- SaveFeedback -------------------------------------------------------------------

class SaveFeedbackRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P(SaveFeedbackRead, AcceptsOrRejects)
{
    const ReadCase& c = GetParam();
    if (c.ok)
        EXPECT_NO_THROW(SaveFeedback::fromJson(j(c.json)));
    else
        EXPECT_THROW(SaveFeedback::fromJson(j(c.json)), json::ReadError);
}

// The alert and both of its lists may be null, but an array in place of the alert object is
// refused. Errors deep inside count too: a single number among the params, or an alert entry
// without its message, makes the whole feedback unreadable.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFeedbackRead,
    testing::Values(
        ReadCase{"minimal", R"({"result":200,"message":"ok"})", true},
        ReadCase{"alert_null", R"({"result":200,"message":"ok","alert":null})", true},
        ReadCase{"lists_null", R"({"result":200,"message":"ok","alert":{"warnings":null,"errors":null}})", true},
        ReadCase{"result_missing", R"({"message":"ok"})", false},
        ReadCase{"message_missing", R"({"result":200})", false},
        ReadCase{"result_text", R"({"result":"200","message":"ok"})", false},
        ReadCase{"alert_list", R"({"result":200,"message":"ok","alert":[]})", false},
        ReadCase{"param_number", R"({"result":200,"message":"ok","alert":{"errors":[{"message":"m","params":[1]}]}})",
                 false},
        ReadCase{"alert_message_missing", R"({"result":200,"message":"ok","alert":{"errors":[{"params":["a"]}]}})",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// Row whose document must always be readable, since the test calls isSuccess on the result without
// expecting a throw.
struct SuccessCase
{
    const char* name;
    const char* json;
    bool success;
};

class SaveFeedbackSuccess : public testing::TestWithParam<SuccessCase>
{
};

// Two conditions have to hold together: the result is 200 and neither alert list has an entry. An
// alert object that is present but empty therefore still counts as success, while one warning next
// to a 200 does not.
TEST_P(SaveFeedbackSuccess, IsSuccessOnlyFor200WithoutAlerts)
{
    EXPECT_EQ(SaveFeedback::fromJson(j(GetParam().json)).isSuccess(), GetParam().success);
}

// 200.0 is included because the result is read as a whole number before it is compared, so a
// server writing it as a real still reports success.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFeedbackSuccess,
    testing::Values(SuccessCase{"ok_no_alert", R"({"result":200,"message":"ok"})", true},
                    SuccessCase{"ok_as_real", R"({"result":200.0,"message":"ok"})", true},
                    SuccessCase{"ok_empty_alert", R"({"result":200,"message":"ok","alert":{}})", true},
                    SuccessCase{"ok_with_warning",
                                R"({"result":200,"message":"ok","alert":{"warnings":[{"message":"w"}]}})", false},
                    // errors alone are not a success either
                    SuccessCase{"ok_with_error",
                                R"({"result":200,"message":"ok","alert":{"errors":[{"message":"e"}]}})", false},
                    SuccessCase{"server_error", R"({"result":500,"message":"ko"})", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Absent values are not all written alike: a list missing from a present alert becomes [], while
// missing params and a missing alert become null. The result 200.9 is cut to 200, not rounded to
// 201.
TEST(SaveFeedback, WritesKeysInOrderWithNullsForAbsentValues)
{
    const auto feedback =
        SaveFeedback::fromJson(j(R"({"alert":{"errors":[{"message":"e"}]},"message":"m","result":200.9})"));
    EXPECT_EQ(feedback.toJson().dump(),
              R"({"result":200,"message":"m","alert":{"warnings":[],"errors":[{"message":"e","params":null}]}})");
    EXPECT_EQ(SaveFeedback::fromJson(j(R"({"result":1,"message":"m"})")).toJson().dump(),
              R"({"result":1,"message":"m","alert":null})");
}

// ---- Options and rights -------------------------------------------------------------

struct OptionsCase
{
    const char* name;
    // The raw text options as the reader receives them; keys left out of a row test the fallback
    // values.
    json::OrderedTextMap options;
    // Filled in the order conf, rai, callRecord, so {false, 5, true} means conf off, rai 5 and
    // call recording on.
    Options expected;
};

class OptionsFromMap : public testing::TestWithParam<OptionsCase>
{
};

// The fields are compared one at a time, so a failure tells which of them was derived wrongly.
TEST_P(OptionsFromMap, DerivesSwitches)
{
    const Options got = Options::fromOptionMap(GetParam().options);
    EXPECT_EQ(got.conf, GetParam().expected.conf);
    EXPECT_EQ(got.rai, GetParam().expected.rai);
    EXPECT_EQ(got.callRecord, GetParam().expected.callRecord);
}

// Only the exact lower-case "yes" turns a switch on: "Yes" leaves conf off. A Rai that is missing
// or not a whole number falls back to 3, so "2.5" gives 3 and not a truncated 2. Unrelated keys
// have no effect.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsFromMap,
    testing::Values(OptionsCase{"mixed", {{"Conf", "no"}, {"Rai", "5"}, {"CallRecord", "yes"}}, {false, 5, true}},
                    OptionsCase{"empty", {}, {false, 3, false}},
                    OptionsCase{"rai_not_whole", {{"Rai", "2.5"}}, {false, 3, false}},
                    OptionsCase{"rai_text", {{"Rai", "five"}}, {false, 3, false}},
                    OptionsCase{"conf_case_differs", {{"Conf", "Yes"}}, {false, 3, false}},
                    OptionsCase{"conf_yes_other_keys", {{"Conf", "yes"}, {"Other", "yes"}}, {true, 3, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserRights, PagesInMenuOrderAndClientRule)
{
    const auto pages = getUserRightsPages();
    // Stops the test on a wrong size, because first() and last() must not be called on an empty
    // list.
    ASSERT_EQ(pages.size(), 12);
    EXPECT_EQ(userRightName(pages.first()), "global");
    EXPECT_EQ(userRightName(pages.last()), "callLog");
    EXPECT_EQ(userRightLabelKey(UserRights::showDialplan), "rights.showDialplan");

    // Holds one granted page, one refused page and no entry for phones, which gives the three
    // outcomes checked below.
    const std::optional<json::OrderedMap<bool>> rights = json::OrderedMap<bool>{{"users", true}, {"groups", false}};
    const std::optional<json::OrderedMap<bool>> none;
    // With false as first argument the page is open even without a rights map. With true the map
    // decides: users is granted, groups is refused by its false, phones is refused because it has
    // no entry, and a missing map refuses as well.
    EXPECT_TRUE(isPageAllowed(false, none, UserRights::callLog));
    EXPECT_TRUE(isPageAllowed(true, rights, UserRights::users));
    EXPECT_FALSE(isPageAllowed(true, rights, UserRights::groups));
    EXPECT_FALSE(isPageAllowed(true, rights, UserRights::phones));
    EXPECT_FALSE(isPageAllowed(true, none, UserRights::users));
}

// ---- Company tree -------------------------------------------------------------------

TEST(TreeChild, ReadsNestedTreeAndListsDescendantsInPreOrder)
{
    // The nodes mix the forms a child list can take: filled, empty and absent. Counts and types
    // also come as reals, so 12.7 must read as 12 and 4.0 as 4.
    const auto root = TreeChild::fromJson(j(R"({
        "sandbox":"root","type":1,"label":"Provider","users_count":12.7,
        "childrens":[
            {"sandbox":"a","type":2,"label":"A","childrens":[{"sandbox":"a1","type":4.0,"label":"A1"},
                                                             {"sandbox":"a2","type":4,"label":"A2","childrens":[]}]},
            {"sandbox":"b","type":3,"label":"B","options":{"CallRecord":"yes"}}]})"));
    EXPECT_EQ(root.usersCount, 12);
    QStringList order;
    for (const auto& node : root.getAllDescendants())
        order.append(node.sandbox);
    // A node comes before its children and the whole subtree of a comes before its sibling b. The
    // list starts with the node it was asked on, so callers have to expect root itself in it.
    EXPECT_EQ(order, QStringList({"root", "a", "a1", "a2", "b"}));
    const auto a1 = root.children->at(0).children->at(0);
    EXPECT_EQ(a1.type, 4);
    // An absent child list stays an empty optional, whereas the written [] of a2 becomes a list
    // that is present with no entries. Code that walks the tree must check for the optional first.
    EXPECT_FALSE(a1.children.has_value());
    // A leaf still lists itself, so the result has one entry, not none.
    EXPECT_EQ(a1.getAllDescendants().size(), 1);
    EXPECT_TRUE(root.children->at(0).children->at(1).children->isEmpty());
}

// Fields that were not in the input are written as null instead of being left out, so the output
// has the same seven keys for a sparse node as for a full one.
TEST(TreeChild, WritesSevenKeysWithNullsAndKeepsCountsOnCopy)
{
    const auto leaf = TreeChild::fromJson(j(R"({"label":"L","type":4,"sandbox":"s","devices_count":3})"));
    EXPECT_EQ(leaf.toJson().dump(), R"({"sandbox":"s","type":4,"label":"L","childrens":null,"users_count":null,)"
                                    R"("devices_count":3,"options":null})");
    // Only the label is named in the initialiser; the fields left out keep the value of the
    // original, as the device count of 3 shows.
    const auto renamed = leaf.copyWith({.label = QStringLiteral("New")});
    EXPECT_EQ(renamed.label, "New");
    EXPECT_EQ(renamed.devicesCount, 3);
    // The two nodes differ in their label and still compare as equal, so a result of 0 does not
    // mean that they have the same content.
    EXPECT_EQ(leaf.compareTo(renamed), 0);
}

class TreeChildRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P(TreeChildRead, AcceptsOrRejects)
{
    if (GetParam().ok)
        EXPECT_NO_THROW(TreeChild::fromJson(j(GetParam().json)));
    else
        EXPECT_THROW(TreeChild::fromJson(j(GetParam().json)), json::ReadError);
}

// In the bad_child row the parent is complete and only its child lacks type and label. The read
// fails as a whole instead of dropping the child. Option values must be text here, so the number 1
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, TreeChildRead,
    testing::Values(ReadCase{"minimal", R"({"sandbox":"s","type":0,"label":"L"})", true},
                    ReadCase{"sandbox_missing", R"({"type":0,"label":"L"})", false},
                    ReadCase{"type_text", R"({"sandbox":"s","type":"0","label":"L"})", false},
                    ReadCase{"option_number", R"({"sandbox":"s","type":0,"label":"L","options":{"a":1}})", false},
                    ReadCase{"bad_child", R"({"sandbox":"s","type":0,"label":"L","childrens":[{"sandbox":"c"}]})",
                             false}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the options hold numbers, the opposite of the text options of a tree node. 2.5 is cut to 2,
// and "2" in quotes throws. Counts follow the same cut: 5.9 gives 5.
TEST(TreeCounts, ReadsNumbersTruncatedAndRejectsTextOptions)
{
    const auto counts = TreeCounts::fromJson(j(R"({"users_count":5.9,"options":{"ai":2.5}})"));
    EXPECT_EQ(counts.usersCount, 5);
    // A missing count remains distinguishable from zero, and it is written back as null.
    EXPECT_FALSE(counts.devicesCount.has_value());
    EXPECT_EQ(counts.options->value("ai"), 2);
    EXPECT_EQ(counts.toJson().dump(), R"({"user_limit":null,"users_count":5,"devices_count":null,"options":{"ai":2}})");
    EXPECT_THROW(TreeCounts::fromJson(j(R"({"options":{"ai":"2"}})")), json::ReadError);
}

TEST(TreeChildData, DefaultsAndConsoleOnlyFieldsNeverWritten)
{
    auto data = TreeChildData::fromJson(j(R"({"label":"L","login":"l","password":"p","userpass":"u"})"));
    // No type was given; 5 is also the code that TreeChildDataType gives to DEFAULT.
    EXPECT_EQ(data.type, 5);
    EXPECT_FALSE(data.maxUsers.has_value());
    // This flag starts as true when its key is absent, unlike hasChanged, which starts as false.
    EXPECT_TRUE(data.limitAllCall);
    EXPECT_FALSE(data.hasChanged);
    // These fields get real values first, so that their absence from the output below cannot be
    // explained by their being empty.
    data.sandbox = QStringLiteral("s");
    data.sdas = {QStringLiteral("0123")};
    data.hasChanged = true;
    const Json out = data.toJson();
    // The size pins the complete key set; adding a written field means changing this number too.
    ASSERT_EQ(out.size(), 14u);
    for (const char* key : {"sandbox", "hasChanged", "availableOptions", "sdas", "minSda", "maxSda"})
        EXPECT_FALSE(out.contains(key)) << key;
    EXPECT_EQ(out.begin().key(), "pbx_type");
    EXPECT_EQ(out["limit_all_call"], true);

    // An external trunk without a user list reads as an empty list and is written as [], not as
    // null.
    const auto withPbx = TreeChildData::fromJson(
        j(R"({"label":"L","login":"l","password":"p","userpass":"u","externPbxTrunk":{"active":true}})"));
    EXPECT_TRUE(withPbx.pbx->pbxUsers.isEmpty());
    EXPECT_EQ(withPbx.toJson()["externPbxTrunk"]["pbxUsers"], Json::array());
    // A right must be true or false; null is not taken for a refusal but makes the read throw.
    EXPECT_THROW(TreeChildData::fromJson(j(R"({"label":"L","login":"l","password":"p","userpass":"u",
                                               "user_rigths":{"users":null}})")),
                 json::ReadError);
}

// Both a code above the table (7) and a negative one (-1) fall back to DEFAULT without an error.
// DEFAULT has the code 5 itself, so it survives a trip through getInt and fromInt.
TEST(TreeChildDataType, CodesOutsideTheTableAreDefault)
{
    using namespace TreeChildDataTypeExtension;
    EXPECT_EQ(fromInt(3), TreeChildDataType::V2_USERS);
    EXPECT_EQ(fromInt(0), TreeChildDataType::API);
    EXPECT_EQ(fromInt(7), TreeChildDataType::DEFAULT);
    EXPECT_EQ(fromInt(-1), TreeChildDataType::DEFAULT);
    EXPECT_EQ(fromInt(5), TreeChildDataType::DEFAULT);
    EXPECT_EQ(getInt(TreeChildDataType::DEFAULT), 5);
}
