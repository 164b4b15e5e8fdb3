// An action that sends the document or a record, pressed while a field still holds its edit for
// the quiet period, sends what the field shows, and its success notice follows that request:
// through the real window against the local operator service.
#include "EditsInWindow.h"

#include "support/ManualTimer.h"

namespace halix::test {
namespace {

class PendingEdits;

// A text is typed at the end of the field's text and sent as text; a number is typed over the
// field's text and sent as a number.
enum class Kind { text, integer };

// The field an edit is typed into, and where the request carries it.
struct Edit
{
    Kind kind;
    // Shows the field's screen and returns the field.
    ui::OrvoFieldBase* (*open)(PendingEdits&);
    const char* typed;
    const char* pointer;      // where, in the request's body
    bool startsEmpty = false; // typed into an empty field: a button it enables follows the typing
};

// An action that sends, pressed as a user does, with what it asks answered.
struct Action
{
    const char* name;
    Account account;
    void (*press)(PendingEdits&);
    const char* request; // the path it posts to
    const char* notice;  // the success notice that follows
};

struct SaveCase
{
    const Action* action;
    const Edit* edit;
};

class PendingEdits : public EditsInWindow, public testing::WithParamInterface<SaveCase>
{
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(signIn(GetParam().action->account));
    }
};

// ---- the fields ----

const Edit kGroupName{Kind::text, [](PendingEdits& t) { return t.openFirstGroup(); }, " Nord",
                      "/groups/allGroups/0/label"};
const Edit kCallLimit{Kind::integer, [](PendingEdits& t) { return t.openPage("global", "incomingLimit"); }, "37",
                      "/entrGlobalConfig/maxCall"};
const Edit kNodeName{Kind::text,
                     [](PendingEdits& t) -> ui::OrvoFieldBase* {
                         auto* tab = t.openLyon();
                         return tab ? tab->nameField() : nullptr;
                     },
                     " Sud", "/label"};
const Edit kUserLimit{Kind::integer,
                      [](PendingEdits& t) -> ui::OrvoFieldBase* {
                          auto* tab = t.openLyon();
                          return tab ? tab->userLimitField() : nullptr;
                      },
                      "12", "/extension_limit"};
const Edit kNewLabel{Kind::text,
                     [](PendingEdits& t) -> ui::OrvoFieldBase* {
                         auto* dialog = t.openAddSite();
                         return dialog ? dialog->findChild<ui::OrvoFieldBase*>(QStringLiteral("addLabelField"))
                                       : nullptr;
                     },
                     " Brest", "/label"};
const Edit kNewLimit{Kind::integer,
                     [](PendingEdits& t) -> ui::OrvoFieldBase* {
                         auto* dialog = t.openAddSite();
                         return dialog ? dialog->findChild<ui::OrvoIntegerField*>() : nullptr;
                     },
                     "12", "/extension_limit"};
const Edit kContactName{Kind::text, [](PendingEdits& t) { return t.openFirstContact(); }, " Zola", "/name"};
// The range's end: the third number of the range exists only with it.
const Edit kRangeEnd{Kind::text,
                     [](PendingEdits& t) { return t.openNumberRange("sdaFromField", "0140000100", "sdaToField"); },
                     "0140000102", "/2"};

// Fields empty before typing, whose text enables the action.
const Edit kEmptyNewLabel{Kind::text,
                          [](PendingEdits& t) -> ui::OrvoFieldBase* {
                              auto* dialog = t.openEmptyAddSite();
                              return dialog ? dialog->findChild<ui::OrvoFieldBase*>(QStringLiteral("addLabelField"))
                                            : nullptr;
                          },
                          "Client Q", "/label", true};
const Edit kEmptyRangeStart{Kind::text, [](PendingEdits& t) { return t.openNumbers("sdaFromField"); }, "0140000099",
                            "/0", true};
// The end alone names no range to delete; the start typed before it does.
const Edit kEmptyStartBeforeEnd{
    Kind::text, [](PendingEdits& t) { return t.openNumberRange("sdaToField", "0140000002", "sdaFromField"); },
    "0140000001", "/0", true};
const Edit kEmptyContactEmail{Kind::text, [](PendingEdits& t) { return t.openFirstContactEmail(); }, "zola@exemple.fr",
                              "/email", true};

// ---- the actions ----

const Action kMenuSave{"menu_save", Account::site, [](PendingEdits& t) { t.tap("saveButton"); }, "pbx/savePbxConfig",
                       "notifications.success.save"};
const Action kSaveAndApply{"save_and_apply", Account::site,
                           [](PendingEdits& t) {
                               t.tap("saveAndApplyButton");
                               t.tap("confirmSaveAndApply");
                           },
                           "pbx/savePbxConfigAndApply", "notifications.success.save_apply"};
const Action kPromptAtSignOut{"prompt_at_sign_out", Account::site,
                              [](PendingEdits& t) {
                                  t.tap("logoutButton");
                                  t.saveFromPrompt();
                              },
                              "pbx/savePbxConfig", "notifications.success.save"};
const Action kPromptAtQuit{"prompt_at_quit", Account::site,
                           [](PendingEdits& t) {
                               t.closeWindow();
                               t.saveFromPrompt();
                           },
                           "pbx/savePbxConfig", "notifications.success.save"};
const Action kTreeSave{"tree_footer_save", Account::company, [](PendingEdits& t) { t.tap("treeSaveButton"); },
                       "admin/setPbxParams/sbx-site-lyon", "notifications.success.update"};
const Action kTreeGuard{"tree_guard_save", Account::company,
                        [](PendingEdits& t) {
                            ASSERT_TRUE(t.clickTreeRow(QStringLiteral("Atelier Martin Paris")));
                            t.tap("guardSaveButton");
                        },
                        "admin/setPbxParams/sbx-site-lyon", "notifications.success.update"};
const Action kAddValidate{"add_company_validate", Account::company, [](PendingEdits& t) { t.tap("addValidateButton"); },
                          "admin/createNewPbx/sbx-client-atelier", "notifications.success.create"};
const Action kContactValidate{"contact_validate", Account::site, [](PendingEdits& t) { t.tap("validateButton"); },
                              "contact/updateContact", "notifications.success.update"};
const Action kNumbersAdd{"numbers_add", Account::company, [](PendingEdits& t) { t.tap("sdaAddButton"); },
                         "admin/addPbxSdas/sbx-site-paris", "notifications.success.create"};
const Action kNumbersDelete{"numbers_delete", Account::company, [](PendingEdits& t) { t.deleteNumbers(); },
                            "admin/deletePbxSdas/sbx-site-paris", "notifications.success.delete"};

TEST_P(PendingEdits, TheActionSendsWhatTheFieldShows)
{
    const Action& action = *GetParam().action;
    const Edit& edit = *GetParam().edit;
    ui::OrvoFieldBase* typedInto = edit.open(*this);
    ASSERT_TRUE(typedInto) << "the field did not show";
    // The quiet period lasts until the action: nothing else hands the edit on.
    const std::shared_ptr<ManualTimer::State> quiet = ManualTimer::install(*typedInto);
    QLineEdit* line = typedInto->lineEdit();
    ASSERT_TRUE(line);
    const bool number = edit.kind == Kind::integer;
    QTest::mouseClick(line, Qt::LeftButton);
    if (number)
        line->selectAll();
    else
        line->end(false);
    if (edit.startsEmpty) {
        ASSERT_TRUE(line->text().isEmpty()) << qPrintable(line->text());
    }
    const QString expected = (number ? QString() : line->text()) + QString::fromUtf8(edit.typed);
    QTest::keyClicks(line, QString::fromUtf8(edit.typed));
    ASSERT_EQ(line->text(), expected);
    ASSERT_TRUE(typedInto->hasPendingReport());

    const qsizetype before = server.requests().size();
    notifications.clear();
    ASSERT_NO_FATAL_FAILURE(action.press(*this));
    const QString notice = QString::fromLatin1(action.notice);
    ASSERT_TRUE(waitUntil([&] { return notifications.keys().contains(notice); }))
        << notifications.keys().join(QLatin1Char(' ')).toStdString();

    // What the service had received when the notice showed.
    QList<json::Json> bodies;
    for (qsizetype i = before; i < server.requests().size(); ++i)
        if (server.requests()[i].path == api(action.request))
            bodies.append(server.requests()[i].jsonBody());
    ASSERT_EQ(bodies.size(), 1);
    const json::Json::json_pointer where(edit.pointer);
    const json::Json sent = bodies.first().contains(where) ? bodies.first().at(where) : json::Json();
    const json::Json shownValue = number ? json::Json(expected.toLongLong()) : json::Json(expected.toStdString());
    EXPECT_EQ(sent, shownValue) << edit.pointer;
    EXPECT_FALSE(quiet->pending()) << "the edit still waits for its quiet period";
}

const SaveCase kCases[] = {
    {&kMenuSave, &kGroupName},
    {&kMenuSave, &kCallLimit},
    {&kSaveAndApply, &kGroupName},
    {&kSaveAndApply, &kCallLimit},
    {&kPromptAtSignOut, &kGroupName},
    {&kPromptAtSignOut, &kCallLimit},
    {&kPromptAtQuit, &kGroupName},
    {&kPromptAtQuit, &kCallLimit},
    {&kTreeSave, &kNodeName},
    {&kTreeSave, &kUserLimit},
    {&kTreeGuard, &kNodeName},
    {&kTreeGuard, &kUserLimit},
    {&kAddValidate, &kNewLabel},
    {&kAddValidate, &kNewLimit},
    {&kContactValidate, &kContactName},
    {&kNumbersAdd, &kRangeEnd},
    {&kAddValidate, &kEmptyNewLabel},
    {&kNumbersAdd, &kEmptyRangeStart},
    {&kNumbersDelete, &kEmptyStartBeforeEnd},
    {&kContactValidate, &kEmptyContactEmail},
};

INSTANTIATE_TEST_SUITE_P(Table, PendingEdits, testing::ValuesIn(kCases), [](const auto& info) {
    const Edit& edit = *info.param.edit;
    return std::string(info.param.action->name) + (edit.kind == Kind::text ? "_text" : "_integer") +
           (edit.startsEmpty ? "_into_empty" : "");
});

} // namespace
} // namespace halix::test
