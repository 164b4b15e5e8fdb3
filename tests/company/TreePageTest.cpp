// The company tree page offscreen, signed in as the sample company.
#include "CompanyFixture.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoDialog.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/OutlinedField.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/company/ChainPageController.h"
#include "i18n/Translation.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/abstract/TableRowModel.h"
#include "pages/company/AddCompanyDialog.h"
#include "pages/company/TreeDetail.h"
#include "pages/company/TreePage.h"
#include "pages/company/tabs/TreeExternalPbxTab.h"
#include "pages/company/tabs/TreeInternalTab.h"
#include "pages/company/tabs/TreeOptionsTab.h"
#include "pages/company/tabs/TreeOutgoingLineTab.h"
#include "pages/company/tabs/TreeSdaTab.h"
#include "support/HostileFiles.h"
#include "support/ScriptedFileDialogs.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace halix::test {
namespace {

// Replaces the text of a line as the user types it.
void typeInto(QLineEdit* line, const QString& text)
{
    // The first key replaces the selected text. With an empty text no key is sent and the old
    // content stays. Key events are used because QLineEdit emits textEdited for them and not for
    // setText().
    line->selectAll();
    QTest::keyClicks(line, text);
}

// Shows the page in a window of its own on top of the holders and the fake server of CompanyTest.
// Tests act through the page or its widgets and read the result from the holders, the widgets and
// the recorded requests.
class TreePageTest : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so it has to be
        // checked here before building on a half-made fixture.
        if (HasFatalFailure())
            return;
        // The context must have its container and window before getContent() is given it.
        context.ref = &container;
        window = std::make_unique<QWidget>();
        context.window = window.get();
        page = std::make_shared<ui::TreePage>(false);
        host = page->getContent(context);
        // The window becomes the parent and therefore the owner of the content; host and view are
        // plain pointers into it.
        host->setParent(window.get());
        // A fixed size, so that the tests comparing widths and heights have a known room to lay
        // out in.
        window->resize(1500, 900);
        host->resize(1500, 900);
        window->show();
        view = host->findChild<ui::ChainPageView*>();
        ASSERT_TRUE(view);
        // First display: the root becomes selected and its details load.
        ASSERT_TRUE(waitUntil([&] { return detail() != nullptr; }));
    }
    void TearDown() override
    {
        // Cleared first because resetting the window deletes the content with it. Pending events
        // then run while the holders of the base fixture still exist, before its own TearDown().
        host = nullptr;
        window.reset();
        QCoreApplication::processEvents();
        CompanyTest::TearDown();
    }

    // Looked up on each call and not stored, since it is null until the first details have loaded
    // and a pointer kept across a change of node might no longer be valid.
    ui::TreeDetail* detail() const { return host->findChild<ui::TreeDetail*>(); }
    // Sandboxes in the order of the rows, so an index in this list is also a row number for
    // tapRow().
    QStringList listed() const
    {
        QStringList out;
        for (const auto& item : view->items())
            out.append(item.sandbox);
        return out;
    }
    QStringList chain() { return container.get(chainPageControllerProvider).get(); }
    std::optional<QString> selected() { return selection().get(); }
    // Taps a node of the list as the user does, and waits for its details.
    void tap(const QString& sandbox)
    {
        const auto node = tree().find(sandbox);
        // Ends only this helper when the node is missing; the calling test goes on.
        ASSERT_TRUE(node);
        // Enters at the page's own click handler. With unsaved edits that opens the guard dialog
        // and the selection does not move yet, which is why tap() itself waits for nothing.
        page->defaultClickFunction(context, *node);
    }
    void tapAndWait(const QString& sandbox)
    {
        tap(sandbox);
        // Selection and details do not change at the same moment, so all three are required. Use
        // this only when no unsaved edits are held, as the guard would keep the selection where it
        // is.
        ASSERT_TRUE(waitUntil([&] { return detail() && selected() == sandbox && data().dataFor(sandbox); }));
        QCoreApplication::processEvents();
    }
    // Finds a dialog by its object name among the top-level windows. The cast is not checked, so
    // the name must be that of a ConfirmationDialog. Hidden windows are passed over, which leaves
    // out a dialog already closed but not yet deleted.
    ui::ConfirmationDialog* openDialog(const char* name) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return static_cast<ui::ConfirmationDialog*>(w);
        return nullptr;
    }
    // Both arguments are object names. They are added to the assertion message, as a missing
    // dialog and a missing button would otherwise look alike.
    void press(const char* dialog, const char* button)
    {
        auto* d = openDialog(dialog);
        ASSERT_TRUE(d) << dialog;
        auto* b = d->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        b->click();
        QCoreApplication::processEvents();
    }
    // The external PBX tab of the Paris site.
    ui::TreeExternalPbxTab* externalPbxTab()
    {
        tapAndWait(QStringLiteral("sbx-site-paris"));
        return detail() ? detail()->findChild<ui::TreeExternalPbxTab*>() : nullptr;
    }
    // Turns the external PBX link on with `count` new lines in place of the held ones.
    void addExternalLines(ui::TreeExternalPbxTab* tab, int count)
    {
        // Requires pbx to be set, which the callers check first. Clearing the lines makes the
        // default logins start again from DEFAULT_0, whatever the sample site or an earlier pass
        // left behind.
        edit([](TreeChildData& d) {
            d.pbx->active = true;
            d.pbx->pbxUsers.clear();
        });
        // Lets the tab take in the emptied list before lines are added to it.
        QCoreApplication::processEvents();
        for (int i = 0; i < count; ++i)
            tab->addLine();
    }
    QStringList externalLogins()
    {
        QStringList logins;
        // A line without a login gives an empty text, so the positions still match those of the
        // lines.
        for (const auto& line : data().get()->pbx->pbxUsers)
            logins.append(line.login.value_or(QString()));
        return logins;
    }
    // Changes the held label only: nothing is sent, and the details are left with an unsaved edit.
    void rename(const QString& label)
    {
        edit([&](TreeChildData& d) { d.label = label; });
        QCoreApplication::processEvents();
    }

    ui::PageContext context;
    std::unique_ptr<QWidget> window;
    std::shared_ptr<ui::TreePage> page;
    // Not owned here: the window deletes it, and the view inside it, with its other children.
    QWidget* host = nullptr;
    ui::ChainPageView* view = nullptr;
};

TEST_F(TreePageTest, FirstDisplaySelectsTheRootAndASiteListsItsSiblingsUnderTheSitesHeading)
{
    // SetUp() selected nothing itself, so the root here is the page's own choice. The list shows
    // its children, while the detail shows the root.
    EXPECT_EQ(selected(), QStringLiteral("sbx-admin"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("sbx-provider-nord")});
    EXPECT_EQ(detail()->tabs()->count(), 1);

    tapAndWait(QStringLiteral("sbx-site-lyon"));
    // The chain runs from the root down to the selected node, both included.
    EXPECT_EQ(chain(), (QStringList{QStringLiteral("sbx-admin"), QStringLiteral("sbx-provider-nord"),
                                    QStringLiteral("sbx-reseller-seine"), QStringLiteral("sbx-client-atelier"),
                                    QStringLiteral("sbx-site-lyon")}));
    EXPECT_EQ(view->rowModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              ui::translate(QStringLiteral("tree.sites")));
    // A site is the last level and has no children to list, so the list shows it among its
    // siblings instead.
    EXPECT_TRUE(listed().contains(QStringLiteral("sbx-site-lyon")));
    EXPECT_TRUE(listed().contains(QStringLiteral("sbx-site-paris")));
    // The number of tabs depends on the level: 1 for the root, 2 for a provider and 7 for a site.
    EXPECT_EQ(detail()->tabs()->count(), 7);

    tapAndWait(QStringLiteral("sbx-provider-nord"));
    // Selecting an ancestor cuts the chain after it; the levels below are not kept.
    EXPECT_EQ(chain(), (QStringList{QStringLiteral("sbx-admin"), QStringLiteral("sbx-provider-nord")}));
    EXPECT_EQ(detail()->tabs()->count(), 2);
}

// A search under way while the language changes: it searches the same columns, now under
// their new labels, and finds the same nodes.
TEST_F(TreePageTest, ASearchKeepsFindingAfterALanguageChange)
{
    // The language belongs to one shared instance, so a test that changes it puts the earlier one
    // back at the end for the tests that follow.
    const QString before = Localization::instance().languageCode();
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("en")));
    tapAndWait(QStringLiteral("sbx-site-lyon"));
    QTest::mouseClick(view->searchButton(), Qt::LeftButton);
    QLineEdit* field = nullptr;
    // The field appears some time after the click, so both it and its inner line are looked for
    // again at each try. The assignment inside the condition keeps the line that was found.
    ASSERT_TRUE(waitUntil([&] {
        auto* shown = host->findChild<QWidget*>(QStringLiteral("chainSearchField"));
        return (field = shown ? shown->findChild<QLineEdit*>() : nullptr);
    }));
    const QStringList paris{QStringLiteral("sbx-site-paris")};
    typeInto(field, QStringLiteral("paris"));
    ASSERT_TRUE(waitUntil([&] { return listed() == paris; })) << listed().join(QLatin1Char(' ')).toStdString();

    // German: the sites' heading reads otherwise.
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("de")));
    QCoreApplication::processEvents();
    // If the heading still read as in English, the rest of the test would prove nothing about
    // changed labels.
    ASSERT_NE(view->rowModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("sites"));
    // The result must survive the change without any typing. The next search then goes into the
    // same field, which shows that the field itself was kept as well.
    EXPECT_EQ(listed(), paris);
    typeInto(field, QStringLiteral("lyon"));
    const QStringList lyon{QStringLiteral("sbx-site-lyon")};
    EXPECT_TRUE(waitUntil([&] { return listed() == lyon; })) << listed().join(QLatin1Char(' ')).toStdString();
    Localization::instance().setLanguage(before);
}

// A result picked from the search at another level of the tree, whose column is headed by
// another name: the search still finds the nodes holding the text, then those of a text typed
// afterwards.
TEST_F(TreePageTest, ASearchKeepsFindingAfterAResultOfAnotherLevelIsPicked)
{
    const QStringList seine{QStringLiteral("sbx-reseller-seine")};
    // Written in sorted order, because the results are sorted before they are compared; "a/b c"
    // comes first as a sorts before s.
    const QStringList martin{QStringLiteral("a/b c"),           QStringLiteral("sbx-client-atelier"),
                             QStringLiteral("sbx-site-lille"),  QStringLiteral("sbx-site-lyon"),
                             QStringLiteral("sbx-site-nantes"), QStringLiteral("sbx-site-paris")};
    // Each row opens the search at one level and picks a result at another, so that the heading of
    // the column changes under a running search. The picked sandbox has to be among those in
    // found, since its row is looked up there.
    const struct
    {
        const char* start; // the node selected when the search opens
        const char* text;
        const char* pick;
        QStringList found;
    } cases[] = {
        {"sbx-admin", "seine", "sbx-reseller-seine", seine},                   // providers to clients
        {"sbx-site-lyon", "nord", "sbx-provider-nord", {"sbx-provider-nord"}}, // sites to resellers
        {"sbx-provider-nord", "martin", "sbx-client-atelier", martin},         // resellers to sites
        {"sbx-client-atelier", "demo", "sbx-admin", {"sbx-admin"}},            // sites to providers
        {"sbx-reseller-seine", "reseau", "sbx-reseller-leaf", {"sbx-reseller-leaf", "sbx-reseller-seine"}},
        {"sbx-reseller-leaf", "lille", "sbx-site-lille", {"sbx-site-lille"}}, // clients to sites
    };
    auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    // Each level's heading reads otherwise.
    const QString before = Localization::instance().languageCode();
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("en")));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " -> " + c.pick);
        // Ends the search of the previous case; the next one would otherwise start with an open
        // field and a filtered list.
        container.get(tablePageSearchControllerProvider).resetSearch();
        tapAndWait(QString::fromLatin1(c.start));
        // Serves only to explain a failure after the pick, when the heading is already another.
        const QString heading = view->rowModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
        QTest::mouseClick(view->searchButton(), Qt::LeftButton);
        QLineEdit* field = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            auto* shown = host->findChild<QWidget*>(QStringLiteral("chainSearchField"));
            return (field = shown ? shown->findChild<QLineEdit*>() : nullptr);
        }));
        typeInto(field, QString::fromLatin1(c.text));
        ASSERT_TRUE(waitUntil([&] { return sorted(listed()) == c.found; }))
            << listed().join(QLatin1Char(' ')).toStdString();

        const QString pick = QString::fromLatin1(c.pick);
        // The index is taken from the unsorted list, because it has to be the row as displayed.
        view->tapRow(int(listed().indexOf(pick)));
        ASSERT_TRUE(waitUntil([&] { return selected() == pick && data().dataFor(pick); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(chain().last(), pick);
        EXPECT_TRUE(view->searchBar()) << "picking a result keeps the search open";
        // The same text is still in force, so the results must be the same as before the pick
        // although the selection is now at another level.
        EXPECT_EQ(sorted(listed()), c.found) << "heading before the pick: " << heading.toStdString();

        // Taken again from the search bar, as the field found before the pick may have been
        // replaced by it.
        field = view->searchBar()->findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        // One text for all the cases: it matches a single node of the whole tree, whatever level
        // is now selected.
        typeInto(field, QStringLiteral("seine"));
        EXPECT_TRUE(waitUntil([&] { return listed() == seine; })) << listed().join(QLatin1Char(' ')).toStdString();
    }
    Localization::instance().setLanguage(before);
}

// Two rules meet here: a site cannot take children, and a node that has children, or is the root,
// cannot be deleted. The reseller without children is the one row where both buttons are enabled.
TEST_F(TreePageTest, AddAndDeleteFollowTheSelectedNode)
{
    const struct
    {
        const char* sandbox;
        bool add;
        bool remove;
    } cases[] = {
        {"sbx-admin", true, false},          // the origin is never deleted
        {"sbx-client-atelier", true, false}, // it has sites
        {"sbx-reseller-leaf", true, true},
        {"sbx-site-lille", false, true},
    };
    for (const auto& c : cases) {
        tapAndWait(QString::fromLatin1(c.sandbox));
        EXPECT_EQ(view->addButton()->isEnabled(), c.add) << c.sandbox;
        EXPECT_EQ(detail()->deleteButton()->isEnabled(), c.remove) << c.sandbox;
    }
}

TEST_F(TreePageTest, TheGuardIgnoresSavesOrStaysWhenTheSaveFails)
{
    tapAndWait(QStringLiteral("sbx-reseller-seine"));
    rename(QStringLiteral("Seine Réseau Ouest"));
    // Only the first save fails. The second press of the same button further down meets the
    // server's ordinary answer.
    server.respondOnce("POST", api(QStringLiteral("admin/setLabel/sbx-reseller-seine")),
                       FakeResponse::error(500, QStringLiteral("down")));
    // A plain tap(): waiting for the selection would time out, as the guard dialog holds it back.
    tap(QStringLiteral("sbx-client-atelier"));
    press("unsavedGuardDialog", "guardSaveButton");
    // The notification marks the end of the failed save. Only then do the checks of the unmoved
    // selection and the kept mark mean anything.
    ASSERT_TRUE(waitUntil([&] { return notifications.keys().contains(QStringLiteral("notifications.error.update")); }));
    EXPECT_EQ(selected(), QStringLiteral("sbx-reseller-seine"));
    EXPECT_TRUE(data().get()->hasChanged);

    tap(QStringLiteral("sbx-client-atelier"));
    press("unsavedGuardDialog", "guardSaveButton");
    ASSERT_TRUE(waitUntil([&] { return selected() == QStringLiteral("sbx-client-atelier"); }));
    // The saved label has to reach the tree as well, since the list and the chain show nodes from
    // there.
    EXPECT_EQ(tree().find(QStringLiteral("sbx-reseller-seine"))->label, QStringLiteral("Seine Réseau Ouest"));
    const auto sent = server.lastRequestTo(api(QStringLiteral("admin/setLabel/sbx-reseller-seine")));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->jsonBody(), json::Json({{"label", "Seine Réseau Ouest"}}));

    // The selection moves before the details arrive. Renaming earlier would not yet change the
    // details of the client.
    ASSERT_TRUE(waitUntil([&] { return data().dataFor(QStringLiteral("sbx-client-atelier")).has_value(); }));
    rename(QStringLiteral("Dropped"));
    tap(QStringLiteral("sbx-site-paris"));
    press("unsavedGuardDialog", "guardIgnoreButton");
    ASSERT_TRUE(waitUntil([&] { return selected() == QStringLiteral("sbx-site-paris"); }));
    // Ignoring drops the edit: the rename lived only in the held details, and the tree never took
    // it over.
    EXPECT_EQ(tree().find(QStringLiteral("sbx-client-atelier"))->label, QStringLiteral("Atelier Martin"));
}

TEST_F(TreePageTest, RenamingASiteAndSavingShowsTheLabelInTheListAndTheChain)
{
    tapAndWait(QStringLiteral("sbx-site-lille"));
    rename(QStringLiteral("Atelier Martin Roubaix"));
    detail()->saveButton()->click();
    // Success is announced when the save is over, so the labels and the mark are read only after
    // that.
    ASSERT_TRUE(
        waitUntil([&] { return notifications.keys().contains(QStringLiteral("notifications.success.update")); }));
    QCoreApplication::processEvents();
    // The last button of the chain stands for the selected node.
    EXPECT_EQ(view->chainButtons().last()->text(), QStringLiteral("Atelier Martin Roubaix"));
    bool listedRenamed = false;
    for (const auto& item : view->items())
        listedRenamed = listedRenamed || item.label == QStringLiteral("Atelier Martin Roubaix");
    EXPECT_TRUE(listedRenamed);
    EXPECT_FALSE(data().get()->hasChanged);
    EXPECT_TRUE(server.lastRequestTo(api(QStringLiteral("admin/setPbxParams/sbx-site-lille"))));
}

// Starts the page's delete action itself and not the button. Once the node is gone the selection
// would point at nothing, so it goes to the parent, and the chain shortens with it.
TEST_F(TreePageTest, DeletingANodeSelectsItsParent)
{
    tapAndWait(QStringLiteral("sbx-reseller-leaf"));
    runTask(page->deleteAction(context, *tree().find(QStringLiteral("sbx-reseller-leaf"))));
    EXPECT_EQ(selected(), QStringLiteral("sbx-provider-nord"));
    EXPECT_EQ(chain(), (QStringList{QStringLiteral("sbx-admin"), QStringLiteral("sbx-provider-nord")}));
    EXPECT_FALSE(tree().find(QStringLiteral("sbx-reseller-leaf")));
}

TEST_F(TreePageTest, AddingUnderAResellerCreatesAClientAndSelectsIt)
{
    tapAndWait(QStringLiteral("sbx-reseller-leaf"));
    // The task ends once the dialog is shown, not when it is answered, which is why the dialog can
    // be filled in afterwards.
    runTask(page->addAction(context));
    ui::AddCompanyDialog* dialog = window->findChild<ui::AddCompanyDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->salesModelField());
    // Disabled for as long as the label is empty.
    EXPECT_FALSE(dialog->validateButton()->isEnabled());
    typeInto(dialog->labelField()->lineEdit(), QStringLiteral("Garage Dupont"));
    // Passes the typed text on at once, so the state of the button can be checked without waiting.
    dialog->labelField()->flushPendingReport();
    ASSERT_TRUE(dialog->validateButton()->isEnabled());
    dialog->validateButton()->click();
    dialog->validateButton()->click(); // a second press sends nothing
    // The new sandbox is chosen by the server and not known here, so the node is recognised by its
    // label. The selection may be empty in between, which counts as not yet.
    ASSERT_TRUE(waitUntil([&] {
        const auto node = selected() ? tree().find(*selected()) : std::nullopt;
        return node && node->label == QStringLiteral("Garage Dupont");
    }));
    // Counts over all requests, because the last request alone would not show that a second press
    // had sent another one.
    int creations = 0;
    for (const auto& r : server.requests())
        creations += r.path == api(QStringLiteral("admin/createChild")) ? 1 : 0;
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(tree().find(*selected())->type, 3);
    EXPECT_EQ(chain().last(), *selected());
}

TEST_F(TreePageTest, TrunkCredentialsSwitchedOffAndOnComeBackEmpty)
{
    tapAndWait(QStringLiteral("sbx-site-paris"));
    auto* tab = detail()->findChild<ui::TreeOutgoingLineTab*>();
    ASSERT_TRUE(tab);
    // Skipping ends the test here, so the edit below never dereferences an absent trunk.
    if (!data().get()->trunk)
        GTEST_SKIP() << "the sample site has no trunk";
    // Fills in everything that switching off must clear, so that an empty value afterwards cannot
    // be one that was empty from the start.
    edit([](TreeChildData& d) {
        d.trunk->active = true;
        d.trunk->useCredentials = true;
        d.trunk->username = QStringLiteral("trunk-user");
        d.trunk->password = QStringLiteral("secret");
        d.trunk->registered = true;
    });
    QCoreApplication::processEvents();
    ASSERT_TRUE(tab->credentialsSwitch());
    // The first click switches the credentials off and clears the name, the password and the
    // registered flag. The second brings back the switch alone, with nothing remembered.
    QTest::mouseClick(tab->credentialsSwitch(), Qt::LeftButton);
    QTest::mouseClick(tab->credentialsSwitch(), Qt::LeftButton);
    const auto trunk = *data().get()->trunk;
    EXPECT_TRUE(trunk.useCredentials);
    EXPECT_FALSE(trunk.username.has_value());
    EXPECT_FALSE(trunk.password.has_value());
    EXPECT_FALSE(trunk.registered);

    // The registration switch says what it is; the call-recording option keeps its own text.
    const QString before = Localization::instance().languageCode();
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("en")));
    QCoreApplication::processEvents();
    ASSERT_TRUE(tab->registerSwitch());
    EXPECT_EQ(tab->registerSwitch()->labelText(), getTranslation(QStringLiteral("tree.sip_register")));
    // The two texts must differ in the language used, or the check above could not tell which of
    // them is shown.
    EXPECT_NE(tab->registerSwitch()->labelText(), getTranslation(QStringLiteral("tree.register")));
    Localization::instance().setLanguage(before);
}

TEST_F(TreePageTest, NewExternalLinesTakeTheFirstFreeDefaultLogin)
{
    auto* tab = externalPbxTab();
    ASSERT_TRUE(tab);
    if (!data().get()->pbx)
        GTEST_SKIP() << "the sample site has no external PBX link";
    addExternalLines(tab, 3);
    // Each new line takes the lowest number not in use: with an empty list 0 is free, then 1, then
    // 2.
    EXPECT_EQ(externalLogins(),
              (QStringList{QStringLiteral("DEFAULT_0"), QStringLiteral("DEFAULT_1"), QStringLiteral("DEFAULT_2")}));
    EXPECT_EQ(tab->lineCount(), 3);
}

TEST_F(TreePageTest, ARemovedExternalLineIsTheOneConfirmedAndNotOneThatTookItsPlace)
{
    auto* tab = externalPbxTab();
    ASSERT_TRUE(tab);
    if (!data().get()->pbx)
        GTEST_SKIP() << "the sample site has no external PBX link";
    // The same steps run twice, first with the line untouched and then with its login changed
    // while the dialog is open. Each pass starts again from DEFAULT_0 to DEFAULT_2.
    for (const bool changedMeanwhile : {false, true}) {
        addExternalLines(tab, 3);
        // Asks about the line at index 1, that is DEFAULT_1.
        tab->confirmLineRemoval(1);
        // A QPointer becomes null when the dialog is deleted, which is how the end of each pass is
        // detected.
        QPointer<ui::ConfirmationDialog> dialog = openDialog("externalLineDeleteDialog");
        ASSERT_TRUE(dialog);
        if (changedMeanwhile)
            edit([](TreeChildData& d) { d.pbx->pbxUsers[1].login = QStringLiteral("OTHER"); });
        dialog->findChild<ui::LabeledActionButton*>()->click();
        QCoreApplication::processEvents();
        const QStringList logins = externalLogins();
        if (changedMeanwhile) {
            // Index 1 now holds OTHER, which is not the line the user agreed to remove. Nothing is
            // deleted and the dialog stays, so it has to be closed by hand.
            EXPECT_EQ(logins,
                      (QStringList{QStringLiteral("DEFAULT_0"), QStringLiteral("OTHER"), QStringLiteral("DEFAULT_2")}));
            ASSERT_TRUE(dialog) << "the dialog stays open";
            EXPECT_TRUE(dialog->isVisible());
            dialog->closeButton()->click();
        } else {
            EXPECT_EQ(logins, (QStringList{QStringLiteral("DEFAULT_0"), QStringLiteral("DEFAULT_2")}));
        }
        // The dialog has to be gone before the next pass, which looks up one of the same name.
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << changedMeanwhile;
    }
}

TEST_F(TreePageTest, DeletedNumbersLeaveTheDialogOpenUntilTheServerAgrees)
{
    tapAndWait(QStringLiteral("sbx-site-lyon"));
    auto* tab = detail()->findChild<ui::TreeSdaTab*>();
    ASSERT_TRUE(tab);
    // value(0) gives an empty text for an empty list where an index would be out of range; the
    // next line then stops the test.
    const QString number = data().get()->sdas.value(0);
    ASSERT_FALSE(number.isEmpty());
    tab->confirmDelete({number}, ui::TreeSdaTab::deleteMessage(number, std::nullopt));
    QPointer<ui::ConfirmationDialog> dialog = openDialog("sdaDeleteDialog");
    ASSERT_TRUE(dialog);
    QPointer<ui::LabeledActionButton> action = dialog->findChild<ui::LabeledActionButton*>();
    const QString path = api(QStringLiteral("admin/deletePbxSdas/sbx-site-lyon"));

    // Answers the first deletion only; the second click gets through.
    server.respondOnce("DELETE", path, FakeResponse::error(500, "down"));
    action->click();
    // The button is disabled in the click itself, before any answer, so a double click cannot send
    // the deletion twice.
    EXPECT_FALSE(action->isEnabled()) << "one request at a time";
    // Stops on either outcome, the action enabled again or deleted together with its dialog; the
    // assertions after it tell the two apart.
    waitUntil([&] { return !action || action->isEnabled(); });
    ASSERT_TRUE(dialog) << "the dialog stays open";
    EXPECT_TRUE(action->isEnabled()) << "the action comes back";
    // The number stays in the held details as long as the server has not confirmed the deletion.
    EXPECT_TRUE(data().get()->sdas.contains(number));

    action->click();
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_FALSE(data().get()->sdas.contains(number));
    EXPECT_EQ(server.lastRequestTo(path)->jsonBody(), json::Json::array({number.toStdString()}));
}

// The limit's hint takes two lines in English: it adds height below the box, the box keeps its own.
TEST_F(TreePageTest, TheExternalCallsLimitKeepsItsBoxBesideATwoLineHint)
{
    const QString before = Localization::instance().languageCode();
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("en")));
    tapAndWait(QStringLiteral("sbx-site-paris"));
    auto* tab = detail()->findChild<ui::TreeInternalTab*>();
    ASSERT_TRUE(tab);
    // Only the page of the current tab is visible and laid out. The page may be the wanted tab or
    // a widget around it, so both are tried.
    for (int i = 0; i < detail()->tabs()->count(); ++i)
        if (detail()->tabs()->widget(i)->isAncestorOf(tab) || detail()->tabs()->widget(i) == tab)
            detail()->tabs()->setCurrentIndex(i);
    QCoreApplication::processEvents();
    auto* limit = tab->findChild<ui::OrvoFieldBase*>(QStringLiteral("externalCallLimitField"));
    auto* from = tab->findChild<ui::OrvoFieldBase*>(QStringLiteral("plageMinField"));
    ASSERT_TRUE(limit && from);
    // The hint is filled in and shown with some delay; measuring before that would compare two
    // fields without hints.
    ASSERT_TRUE(waitUntil([&] { return limit->isVisible() && !limit->frame()->message().isEmpty(); }));
    // The neighbouring field serves as the reference height for a box.
    EXPECT_EQ(limit->frame()->box()->height(), from->frame()->box()->height());
    // The width inside the line has to hold its whole text, or digits of the limit would be cut
    // off.
    EXPECT_GE(limit->lineEdit()->contentsRect().width(),
              limit->lineEdit()->fontMetrics().horizontalAdvance(limit->lineEdit()->text()));
    auto* hint = limit->frame()->findChild<QLabel*>();
    ASSERT_TRUE(hint && hint->isVisible());
    EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
    // Confirms that the hint wraps at this width. With one line the comparison of the boxes would
    // not test the case it is meant for.
    EXPECT_GE(hint->heightForWidth(hint->width()), 2 * hint->fontMetrics().lineSpacing()) << "the hint is one line";
    Localization::instance().setLanguage(before);
}

// Widgets that must fit their frames in the widest language: nothing is cut or drawn over.
TEST_F(TreePageTest, FooterOptionsAndAddDialogFitInFrench)
{
    const QString before = Localization::instance().languageCode();
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("fr")));
    QCoreApplication::processEvents();
    // A widget narrower than its size hint would cut its text. A hidden widget also counts as not
    // fitting, so a missing button cannot pass.
    auto fitsItsText = [](QWidget* w) { return w->isVisible() && w->width() >= w->sizeHint().width(); };

    EXPECT_TRUE(fitsItsText(view->addButton()));
    EXPECT_TRUE(fitsItsText(view->searchButton()));

    tapAndWait(QStringLiteral("sbx-provider-nord"));
    auto* options = detail()->findChild<ui::TreeOptionsTab*>();
    ASSERT_TRUE(options);
    // The options are the last tab of a provider; it has to be the current one for its widgets to
    // get their geometry.
    detail()->tabs()->setCurrentIndex(detail()->tabs()->count() - 1);
    QCoreApplication::processEvents();
    const auto switches = options->findChildren<ui::OrvoSwitch*>();
    const auto icons = options->findChildren<ui::IconLabel*>();
    ASSERT_FALSE(switches.isEmpty());
    ASSERT_EQ(switches.size(), icons.size());
    for (int i = 0; i < switches.size(); ++i) {
        // Switches and icons are paired by position in two separate lists. The shared parent
        // proves that a pair belongs to one row, and makes their geometries comparable, as both
        // are relative to it.
        ASSERT_EQ(switches[i]->parentWidget(), icons[i]->parentWidget());
        EXPECT_FALSE(switches[i]->geometry().intersects(icons[i]->geometry()))
            << switches[i]->labelText().toStdString();
        // QRect::right() is x + width - 1: an icon 16 wide at x 284 in a parent 300 wide ends at
        // 299, the last column still inside.
        EXPECT_LE(icons[i]->geometry().right(), icons[i]->parentWidget()->width() - 1);
    }

    tapAndWait(QStringLiteral("sbx-site-paris"));
    QCoreApplication::processEvents();
    auto* access = detail()->findChild<QAbstractButton*>(QStringLiteral("accessPbxButton"));
    ASSERT_TRUE(access);
    EXPECT_TRUE(fitsItsText(access));

    tapAndWait(QStringLiteral("sbx-client-atelier"));
    runTask(page->addAction(context));
    auto* dialog = window->findChild<ui::AddCompanyDialog*>();
    ASSERT_TRUE(dialog);
    QCoreApplication::processEvents();
    // Text fields and comboboxes are collected by two searches, as they are found under different
    // types, and are then checked alike.
    QList<QWidget*> fields;
    for (QWidget* field : dialog->content()->findChildren<ui::OrvoFieldBase*>())
        fields.append(field);
    for (QWidget* field : dialog->content()->findChildren<ui::ComboboxField*>())
        fields.append(field);
    // Guards against an empty search, with which the loop below would pass without checking
    // anything.
    ASSERT_GE(fields.size(), 3);
    for (QWidget* field : fields) {
        if (!field->isVisible())
            continue;
        // A field's own position is relative to its direct parent, so its corner is first
        // translated to the coordinates of the dialog's content.
        const QRect inBody(field->mapTo(dialog->content(), QPoint(0, 0)), field->size());
        EXPECT_TRUE(dialog->content()->rect().contains(inBody)) << field->objectName().toStdString();
    }
    dialog->close();
    Localization::instance().setLanguage(before);
}

TEST_F(TreePageTest, ANodeLogoIsCheckedBeforeItIsSent)
{
    auto dialogs = std::make_shared<ScriptedFileDialogs>();
    // The page asks this provider for its file dialogs, so the scripted one must be in place
    // before the first click. It answers with chosenFile instead of opening a window.
    container.get(fileDialogsProvider).set(dialogs);
    HostileFiles files;
    const QString png = files.image(QStringLiteral("logo.png"), 200, 80);
    // All the files end in .png, so the name says nothing about the content. Reading the pipe
    // could wait for a writer for ever and /dev/zero has no end, so these two have to be refused
    // by their kind before they are read. The valid image must stay last: the rows before it
    // expect no stored logo.
    const struct
    {
        const char* name;
        QString path;
        QString key;
    } cases[] = {
        {"named pipe", files.pipe(QStringLiteral("pipe.png")), "notifications.error.file_not_regular"},
        {"link to /dev/zero", files.linkTo(QStringLiteral("zero.png"), QStringLiteral("/dev/zero")),
         "notifications.error.file_not_regular"},
        {"100 MB", files.sparse(QStringLiteral("big.png"), 100ll * 1024 * 1024), "notifications.error.file_too_large"},
        {"not an image", files.withBytes(QStringLiteral("notes.png"), "plain text"),
         "notifications.error.file_not_image"},
        {"a PNG", png, "notifications.success"},
    };
    const QString sandbox = *selected();
    for (const auto& c : cases) {
        // Each case must see its own notification and not that of the previous one.
        notifications.clear();
        dialogs->chosenFile = c.path;
        auto* edit = detail()->findChild<QAbstractButton*>(QStringLiteral("editLogoButton"));
        ASSERT_TRUE(edit);
        edit->click();
        // Also waits for detached work to finish, so a late upload or a second notification would
        // still be counted in its own case.
        ASSERT_TRUE(waitUntil([&] { return !notifications.keys().isEmpty() && detachedTasksRunning() == 0; }))
            << c.name;
        EXPECT_EQ(notifications.keys(), QStringList{c.key}) << c.name << ": " << console.all().toStdString();
        if (c.path != png) {
            EXPECT_FALSE(store().logos.contains(sandbox)) << c.name;
        }
    }
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The server must hold the chosen file byte for byte.
    EXPECT_EQ(store().logos.value(sandbox), file.readAll());
    // One upload over all five cases: the four refused files caused no request to this path.
    EXPECT_EQ(server.requestsTo(FakeOperator::apiPath(QStringLiteral("custom/setSandboxLogo/") + sandbox)).size(), 1);
}

} // namespace
} // namespace halix::test
