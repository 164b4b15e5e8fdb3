// What the save-feedback dialog shows and copies.
#include "models/SaveFeedbackContent.h"

#include "i18n/Translation.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace halix;

namespace {

// A small translation table; unknown keys give "Key not found".
QString translate(const QString& key)
{
    // Alert keys reach this table with `save_feedback.` put in front by the code under test: the
    // message "plain" is found as `save_feedback.plain`. The texts come back with `$1` and `$2`
    // still in them, so filling in the params is also left to that code.
    static const QMap<QString, QString> table{
        {"shared.status", "Status"},
        {"shared.success", "success"},
        {"shared.failure", "failure"},
        {"save_feedback.user_missing", "User $1 is missing"},
        {"save_feedback.Dialplan_$1_component", "Dialplan $1: module $2 is incomplete"},
        {"save_feedback.module.UserCall", "User call"},
        {"save_feedback.plain", "Plain alert"},
    };
    // The untranslated cases rest on this marker: "Quota_$1_exceeded" has no entry here, and the
    // dialog must then show the key itself, never "Key not found".
    if (!table.contains(key))
        return QStringLiteral("Key not found");
    return table.value(key);
}

// Goes through the real JSON reader, so the tests also cover how an answer with no `alert`, or
// with only one of its two lists, is read.
SaveFeedback feedback(const char* text)
{
    return SaveFeedback::fromJson(json::parse(std::string_view(text)));
}

} // namespace

TEST(SaveFeedbackContent, SuccessWithoutAlertShowsNoLines)
{
    // The flag tells save (false) from save and apply (true). It picks the title key and the icon,
    // and has no part in the status line.
    const auto content = saveFeedbackContent(feedback(R"({"result":200,"message":"ok"})"), false, translate);
    EXPECT_EQ(content.statusLine, "Status : success");
    EXPECT_FALSE(content.hasAlerts);
    EXPECT_TRUE(content.lines.isEmpty());
    // Each copied line ends with a newline, the last one included, even when the status stands
    // alone.
    EXPECT_EQ(content.copyText, "Status : success\n");
    EXPECT_EQ(content.titleKey, "shared.save");
    EXPECT_EQ(content.icon, "floppy_disk");
}

TEST(SaveFeedbackContent, FailureNamesTheResultAndShowsErrorsBeforeWarnings)
{
    // The warnings come first in the JSON on purpose: errors shown first then prove an order made
    // by the code, not one taken over from the input.
    const auto content = saveFeedbackContent(feedback(R"({"result":500,"message":"ko","alert":{
        "warnings":[{"message":"plain"}],
        "errors":[{"message":"user_missing","params":["Alice"]}]}})"),
                                             true, translate);
    // The result code is added on failure only: 500 gives "failure (500)", while 200 gives a bare
    // "success".
    EXPECT_EQ(content.statusLine, "Status : failure (500)");
    EXPECT_EQ(content.titleKey, "shared.save_and_apply");
    EXPECT_EQ(content.icon, "cloud_check");
    // An ASSERT, since the lines below index the list and a shorter one would be read out of
    // bounds.
    ASSERT_EQ(content.lines.size(), 2);
    EXPECT_EQ(content.lines[0].kind, SaveFeedbackContent::Kind::error);
    EXPECT_EQ(content.lines[0].text(), "- User Alice is missing");
    // `messageKey` keeps the key as the server sent it, with neither the prefix nor the params,
    // while `text()` holds the finished sentence.
    EXPECT_EQ(content.lines[0].messageKey, "user_missing");
    EXPECT_EQ(content.lines[1].kind, SaveFeedbackContent::Kind::warning);
    EXPECT_EQ(content.copyText, "Status : failure (500)\n- User Alice is missing\n- Plain alert\n");
}

TEST(SaveFeedbackContent, ErrorsOfASuccessfulResultAreShown)
{
    // A result of 200 must not hide the alert, and the missing `warnings` list counts as empty.
    const auto content = saveFeedbackContent(
        feedback(R"({"result":200,"message":"ok","alert":{"errors":[{"message":"plain"}]}})"), false, translate);
    EXPECT_TRUE(content.hasAlerts);
    ASSERT_EQ(content.lines.size(), 1);
    EXPECT_EQ(content.lines[0].text(), "- Plain alert");
}

TEST(SaveFeedbackContent, FailureWithoutAlertHasNoLines)
{
    const auto content = saveFeedbackContent(feedback(R"({"result":500,"message":"ko"})"), false, translate);
    EXPECT_FALSE(content.hasAlerts);
    EXPECT_EQ(content.copyText, "Status : failure (500)\n");
}

// With no translation the key serves as the template: `$1` in "Quota_$1_exceeded" becomes 12,
// giving "Quota_12_exceeded" both on screen and in the copy, while `messageKey` keeps its
// placeholder.
TEST(SaveFeedbackContent, UntranslatedAlertIsCopiedAsShown)
{
    const auto content = saveFeedbackContent(feedback(R"({"result":500,"message":"ko","alert":{
        "errors":[{"message":"Quota_$1_exceeded","params":["12"]}],"warnings":[]}})"),
                                             false, translate);
    ASSERT_EQ(content.lines.size(), 1);
    EXPECT_EQ(content.lines[0].text(), "- Quota_12_exceeded");
    EXPECT_EQ(content.lines[0].messageKey, "Quota_$1_exceeded");
    EXPECT_EQ(content.copyText, "Status : failure (500)\n- Quota_12_exceeded\n");
}

// `alert` is one JSON object, set as the only entry of the warnings list; `line` is the whole text
// expected for it, the leading "- " included.
struct ModuleCase
{
    const char* name;
    const char* alert;
    const char* line;
};

class DialplanModuleParam : public testing::TestWithParam<ModuleCase>
{
};

TEST_P(DialplanModuleParam, SecondParamNamesTheModuleWhenTranslated)
{
    const std::string text =
        std::string(R"({"result":200,"message":"ok","alert":{"warnings":[)") + GetParam().alert + "]}}";
    const auto content = saveFeedbackContent(feedback(text.c_str()), false, translate);
    ASSERT_EQ(content.lines.size(), 1);
    EXPECT_EQ(content.lines[0].text(), GetParam().line);
}

// "User Call" loses its space to find `save_feedback.module.UserCall`, which reads "User call".
// "Odd Thing" finds nothing and is kept as sent, space included. With a single param `$2` stays in
// the text, and a module code given as the first param is shown raw.
INSTANTIATE_TEST_SUITE_P(
    Table, DialplanModuleParam,
    testing::Values(ModuleCase{"spaces_removed", R"({"message":"Dialplan_$1_component","params":["Main","User Call"]})",
                               "- Dialplan Main: module User call is incomplete"},
                    ModuleCase{"unknown_module_kept",
                               R"({"message":"Dialplan_$1_component","params":["Main","Odd Thing"]})",
                               "- Dialplan Main: module Odd Thing is incomplete"},
                    ModuleCase{"single_param", R"({"message":"Dialplan_$1_component","params":["Main"]})",
                               "- Dialplan Main: module $2 is incomplete"},
                    ModuleCase{"other_message", R"({"message":"user_missing","params":["UserCall","UserCall"]})",
                               "- User UserCall is missing"},
                    ModuleCase{"untranslated_key_shows_itself_with_params",
                               R"({"message":"Trunk_$1_refused_on_$2","params":["T1","sip.example"]})",
                               "- Trunk_T1_refused_on_sip.example"},
                    ModuleCase{"untranslated_key_without_params", R"({"message":"Unknown_alert"})", "- Unknown_alert"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the shipped tables, every module type that the server names in a dialplan alert reads as
// the editor names the type, in each language; the alert's own key, untranslated, still shows
// its params.
TEST(SaveFeedbackContent, DialplanAlertsNameTheModuleTypeAsTheEditorDoes)
{
    // The installed table is shared by the whole process. The destructor puts the previous one
    // back even when an ASSERT leaves the test early, so later tests don't run in the last
    // language tried.
    struct Restore
    {
        AppLocalizations previous = AppLocalizations::of();
        ~Restore() { AppLocalizations::install(previous); }
    } restore;
    for (const char* code : {"fr", "en", "de", "es", "nl", "it"}) {
        AppLocalizations table{QString::fromLatin1(code)};
        ASSERT_TRUE(table.load()) << code;
        AppLocalizations::install(table);
        for (const ModuleTypeEntry& type : moduleTypeTable()) {
            // The type's code is the second param, the place where a dialplan alert names its
            // module. The raw string stops just after the opening quote of that param, and the
            // next one starts with its closing quote.
            const std::string text = R"({"result":500,"message":"ko","alert":{"errors":[)"
                                     R"({"message":"Dialplan_$1_component_$2_not_linked","params":["DialPlan1",")" +
                                     type.code.toStdString() + R"("]}]}})";
            // No translate function is passed here, so the lookups use the table installed above.
            const auto content = saveFeedbackContent(feedback(text.c_str()), false);
            ASSERT_EQ(content.lines.size(), 1);
            // The expected name comes from the label the type table gives, not from its code, so a
            // type whose alert name differs from this label fails in that language.
            const QString shown = getTranslation(QStringLiteral("dialplans.modules.") + type.defaultLabel);
            EXPECT_EQ(content.lines[0].text(),
                      QStringLiteral("- Dialplan_DialPlan1_component_%1_not_linked").arg(shown))
                << code << " " << type.code.toStdString();
        }
    }
}
