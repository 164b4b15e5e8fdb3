// An action that sends the document or a record, pressed while a field still holds its edit for
// the quiet period, sends what the field shows, and its success notice follows that request:
// through the real window against the local operator service.
#include "ShellFixture.h"

#include "components/Buttons.h"
#include "components/IconButton.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoTextField.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "controllers/selection/site/GroupsSelectionController.h"
#include "controllers/site/groups/GroupsController.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/abstract/TablePage.h"
#include "pages/company/AddCompanyDialog.h"
#include "pages/company/TreeDetail.h"
#include "pages/company/tabs/TreeGeneralTab.h"
#include "pages/directory/ContactDetail.h"
#include "support/ManualTimer.h"

#include <QTabWidget>

namespace halix::test {
namespace {

class PendingEdits;

enum class Account { site, company };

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

class PendingEdits : public ShellTest, public testing::WithParamInterface<SaveCase>
{
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        if (GetParam().action->account == Account::site) {
            ASSERT_NO_FATAL_FAILURE(signInAsSite());
        } else {
            signInByHand(sample::kCompanyUser, sample::kCompanyPassword);
            ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kCompanyHomePageId; }, 30000));
        }
        processEvents();
    }

    // The visible widget of that name in any window, once it shows.
    QWidget* shown(const QString& name)
    {
        QWidget* found = nullptr;
        waitUntil([&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                for (QWidget* widget : window->findChildren<QWidget*>(name))
                    if (widget->isVisible())
                        found = widget;
            return found != nullptr;
        });
        return found;
    }
    // Clicks the visible button of that name (the round button of a menu footer's icon button).
    void tap(const char* name)
    {
        QWidget* widget = shown(QString::fromLatin1(name));
        ASSERT_TRUE(widget) << name;
        if (auto* icon = qobject_cast<ui::IconButton*>(widget))
            widget = icon->button();
        ASSERT_TRUE(widget->isEnabled()) << name;
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    ui::OrvoFieldBase* field(const char* name)
    {
        return qobject_cast<ui::OrvoFieldBase*>(shown(QString::fromLatin1(name)));
    }

    ui::OrvoFieldBase* openPage(const char* title, const char* name)
    {
        if (!tapMenuLine(QString::fromLatin1(title)))
            return nullptr;
        return field(name);
    }

    ui::OrvoFieldBase* openFirstGroup()
    {
        if (!tapMenuLine(QStringLiteral("groups")))
            return nullptr;
        const QList<models::Group> groups = container.get(groupsControllerProvider).groups();
        if (groups.isEmpty())
            return nullptr;
        container.get(groupsSelectionControllerProvider).selectGroup(groups.first());
        processEvents();
        return field("groupName");
    }

    ui::OrvoFieldBase* openFirstContact()
    {
        if (!tapMenuLine(QStringLiteral("contacts")))
            return nullptr;
        ui::TablePageView<models::Contact>* view = nullptr;
        if (!waitUntil([&] {
                view = app->pageWidget()->findChild<ui::TablePageView<models::Contact>*>();
                return view && !view->shownRows().isEmpty();
            }))
            return nullptr;
        QTableView* table = view->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 1)).center());
        ui::ContactDetail* detail = nullptr;
        waitUntil([&] { return (detail = app->findChild<ui::ContactDetail*>()) && detail->isVisible(); });
        return detail ? detail->nameField() : nullptr;
    }

    ui::OrvoFieldBase* openFirstContactEmail()
    {
        if (!openFirstContact())
            return nullptr;
        auto* detail = app->findChild<ui::ContactDetail*>();
        return detail ? detail->emailField() : nullptr;
    }

    // Clicks the tree list's row of `label` once it is listed.
    bool clickTreeRow(const QString& label)
    {
        auto* view = app->pageWidget() ? app->pageWidget()->findChild<ui::ChainPageView*>() : nullptr;
        if (!view)
            return false;
        QAbstractItemModel* model = view->list()->model();
        int row = -1;
        waitUntil([&] {
            for (int i = 0; i < model->rowCount() && row < 0; ++i)
                if (model->index(i, 0).data().toString() == label)
                    row = i;
            return row >= 0;
        });
        if (row < 0)
            return false;
        const QModelIndex index = model->index(row, 0);
        view->list()->scrollTo(index);
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, view->list()->visualRect(index).center());
        return true;
    }

    // Opens the company tree down to the node of `chain`'s last label, its details loaded.
    ui::TreeDetail* openTree(const QStringList& chain)
    {
        if (!tapMenuLine(QStringLiteral("shared.company")) ||
            !waitUntil([&] { return app->pageWidget() && app->pageWidget()->findChild<ui::ChainPageView*>(); }))
            return nullptr;
        auto* view = app->pageWidget()->findChild<ui::ChainPageView*>();
        // The first display selects the origin.
        if (!waitUntil([&] {
                return container.get(treeSelectionControllerProvider).get() ==
                           QString::fromLatin1(sample::kCompanySandbox) &&
                       view->findChild<ui::TreeDetail*>();
            }))
            return nullptr;
        for (const QString& label : chain) {
            if (!clickTreeRow(label) || !waitUntil([&] {
                    const std::optional<QString> sandbox = container.get(treeSelectionControllerProvider).get();
                    const auto* detail = view->findChild<ui::TreeDetail*>();
                    const auto* general = detail ? detail->findChild<ui::TreeGeneralTab*>() : nullptr;
                    return sandbox && container.get(treeDataControllerProvider).dataFor(*sandbox) && general &&
                           general->nameField()->text() == label;
                }))
                return nullptr;
        }
        processEvents();
        return view->findChild<ui::TreeDetail*>();
    }
    ui::TreeGeneralTab* openLyon()
    {
        ui::TreeDetail* detail = openTree({QStringLiteral("Nord Telecom"), QStringLiteral("Seine Reseau"),
                                           QStringLiteral("Atelier Martin"), QStringLiteral("Atelier Martin Lyon")});
        return detail ? detail->findChild<ui::TreeGeneralTab*>() : nullptr;
    }

    // The add dialog under the client, its label empty.
    ui::AddCompanyDialog* openEmptyAddSite()
    {
        if (!openTree(
                {QStringLiteral("Nord Telecom"), QStringLiteral("Seine Reseau"), QStringLiteral("Atelier Martin")}))
            return nullptr;
        tap("addButton");
        return waitForModal<ui::AddCompanyDialog>();
    }

    // The add dialog under the client, its label typed and handed on.
    ui::AddCompanyDialog* openAddSite()
    {
        auto* dialog = openEmptyAddSite();
        if (!dialog)
            return nullptr;
        auto* label = dialog->findChild<ui::OrvoTextField*>(QStringLiteral("addLabelField"));
        QTest::keyClicks(label->lineEdit(), QStringLiteral("Atelier Martin"));
        label->flushPendingReport();
        return dialog;
    }

    // The Paris site's numbers tab, its range empty; returns the field of that name.
    ui::OrvoFieldBase* openNumbers(const char* name)
    {
        ui::TreeDetail* detail = openTree({QStringLiteral("Nord Telecom"), QStringLiteral("Seine Reseau"),
                                           QStringLiteral("Atelier Martin"), QStringLiteral("Atelier Martin Paris")});
        if (!detail)
            return nullptr;
        QWidget* tab = detail->findChild<QWidget*>(QStringLiteral("treeSdaTab"));
        detail->tabs()->setCurrentWidget(tab);
        return field(name);
    }

    // The range's other field typed and handed on; returns the field of that name.
    ui::OrvoFieldBase* openNumberRange(const char* typedInto, const char* text, const char* returned)
    {
        ui::OrvoFieldBase* first = openNumbers(typedInto);
        if (!first)
            return nullptr;
        QTest::keyClicks(first->lineEdit(), QString::fromLatin1(text));
        first->flushPendingReport();
        return field(returned);
    }

    // Presses the numbers tab's delete and confirms.
    void deleteNumbers()
    {
        tap("sdaDeleteButton");
        QWidget* dialog = shown(QStringLiteral("sdaDeleteDialog"));
        ASSERT_TRUE(dialog);
        auto* confirm = dialog->findChild<ui::LabeledActionButton*>();
        ASSERT_TRUE(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
    }

    void closeWindow() { app->close(); }

    // Waits for the real unsaved-changes prompt and answers Save.
    void saveFromPrompt()
    {
        QWidget* prompt = shown(QStringLiteral("unsavedChangesDialog"));
        ASSERT_TRUE(prompt) << "the unsaved-changes prompt did not count the edit";
        tap("unsavedSave");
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
    ASSERT_TRUE(waitUntil([&] { return notifications.keys().contains(notice); }, 10000))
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
