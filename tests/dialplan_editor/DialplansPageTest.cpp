// The dialplans page (add, rename, delete, usages) and the dialplan picker.
#include "pages/route/DialplansPage.h"
#include "EditorTestModules.h"
#include "app/MenuEntries.h"
#include "components/OrvoDialog.h"
#include "components/OrvoTextField.h"
#include "components/dialplan/DialplanPicker.h"
#include "controllers/AdminConfigController.h"
#include "controllers/LoginController.h"
#include "controllers/UIController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "pages/route/DialplanDetailView.h"
#include "pages/route/DialplanUsageTable.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "utils/Console.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace halix {
namespace {

using namespace test;

// Returns the first descendant of the wanted type, or null; the root itself is not examined. Each
// widget is tested with dynamic_cast, so this does not depend on the wanted class having its own
// Q_OBJECT declaration.
template <class W> W* findIn(QObject* root)
{
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* w = dynamic_cast<W*>(child))
            return w;
    return nullptr;
}

// The label of the dialplan the editor shows (closed after), or "" when no editor shows.
QString openEditorTitle(state::Container& container)
{
    // Looks for an editor among the application's top-level windows, since the dialog is not
    // handed back to the tests. Hidden dialogs are skipped, so one that was closed earlier but not
    // yet deleted is not taken for an open editor.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = dynamic_cast<ui::OrvoDialog*>(w);
        if (!dialog || !dialog->isVisible())
            continue;
        // Closed before the label is read, so the next call starts with no editor open. The label
        // comes from the selection and not from the dialog, which works because closing leaves the
        // selection in place.
        dialog->close();
        QCoreApplication::processEvents();
        const auto shown = container.get(dialplansSelectionControllerProvider).selectedDialplan();
        return shown ? shown->label : QString();
    }
    return {};
}

// Builds the page's content over a container with a document and a logged-in site, and shows it.
// The document and the login are set before getContent, so the page finds both when it is built.
struct PageFixture
{
    // Declared first and so destroyed last: console lines written while the other members go away
    // are captured too.
    ConsoleCapture quiet; // keeps the console lines off standard error
    explicit PageFixture(QList<Dialplan> dialplans = {})
    {
        setDocument(container, std::move(dialplans));
        auto& login = container.get(loginControllerProvider);
        login.updateSiteLoggedIn(SiteLoggedInState{QStringLiteral("s"), QStringLiteral("sr"), false});
        // The context holds a plain pointer to the container, so it must not be used once the
        // fixture is gone.
        context.ref = &container;
        host = page->getContent(context);
        host->resize(1400, 900);
        host->show();
        QCoreApplication::processEvents();
    }
    // The destructor's body runs before the members are destroyed, so the widgets go while the
    // container and the page they use still exist.
    ~PageFixture() { delete host; }

    // Searched anew on each call, because the detail view comes and goes with the selection; null
    // when no dialplan is selected.
    ui::DialplanDetailView* detail() { return findIn<ui::DialplanDetailView>(host); }
    // One "name=label" text per dialplan in list order, so a single comparison shows that a label
    // changed while its name did not.
    QStringList listed()
    {
        QStringList out;
        for (const Dialplan& d : container.get(dialplansControllerProvider).list())
            out << d.name + QLatin1Char('=') + d.label;
        return out;
    }

    EnglishTable english;
    state::Container container;
    std::shared_ptr<ui::DialplansPage> page = std::make_shared<ui::DialplansPage>(&ui::MenuEntries::categories);
    ui::PageContext context;
    QWidget* host = nullptr;
};

TEST(DialplansPage, AddingOnAnEmptySiteCreatesSelectsAndShowsNoUsage)
{
    PageFixture f;
    NotificationRecorder notes(f.container);
    runTask(f.page->addAction(f.context));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.listed(), QStringList{QStringLiteral("DialPlan1=New dialplan")});
    // The selection's get() gives the name of the selected dialplan, while selectedDialplan()
    // gives the whole record.
    EXPECT_EQ(f.container.get(dialplansSelectionControllerProvider).get(), QStringLiteral("DialPlan1"));
    EXPECT_EQ(notes.keys(), QStringList{QStringLiteral("notifications.success.create")});
    ASSERT_TRUE(f.detail());
    EXPECT_EQ(f.detail()->nameField()->text(), QStringLiteral("New dialplan"));
    // A dialplan used nowhere still gives one row, a placeholder, so the row's object name has to
    // be checked as well as the count.
    const auto rows = f.detail()->usageTable()->rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->objectName(), QStringLiteral("noData"));
}

TEST(DialplansPage, RenamingChangesOnlyTheLabelAndTheEditorOpensWithIt)
{
    PageFixture f(
        {dialplan("DialPlan1", {startAt(60, 1)}, "Accueil"), dialplan("DialPlan2", {startAt(60, 1)}, "Nuit")});
    auto& selection = f.container.get(dialplansSelectionControllerProvider);
    selection.selectDialplan(f.container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan2")));
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.detail());
    ui::OrvoTextField* name = f.detail()->nameField();
    name->lineEdit()->setFocus();
    name->lineEdit()->selectAll();
    // The old label is fully selected, so the typed text replaces "Nuit" instead of being added to
    // it.
    QTest::keyClicks(name->lineEdit(), QStringLiteral("Soir"));
    // Makes the field report the typed text now; the list is read on the next line, with no events
    // processed in between.
    name->flushPendingReport();
    EXPECT_EQ(f.listed(), QStringList({"DialPlan1=Accueil", "DialPlan2=Soir"}));
    ui::DialplanPicker::openEditor(f.container, QStringLiteral("DialPlan2"), f.host);
    EXPECT_TRUE(openEditorTitle(f.container).contains(QStringLiteral("Soir")));
}

TEST(DialplansPage, DeletingTheSelectedDialplanLeavesNoSelection)
{
    PageFixture f({dialplan("DialPlan1", {startAt(60, 1)}, "Accueil")});
    auto& selection = f.container.get(dialplansSelectionControllerProvider);
    // A copy of the record, which stays usable after the action has removed the dialplan from the
    // document.
    const Dialplan d = *f.container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1"));
    selection.selectDialplan(d);
    QCoreApplication::processEvents();
    runTask(f.page->deleteAction(f.context, d));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.listed().isEmpty());
    // Deleting the selected dialplan clears the selection as well, and with it the detail view; no
    // other dialplan is selected instead.
    EXPECT_FALSE(selection.get());
    EXPECT_FALSE(f.detail());
}

TEST(DialplansPage, UsageRowsFollowTheDocumentAndOpenTheirPage)
{
    PageFixture f({dialplan("DialPlan1", {startAt(60, 1)}, "Accueil")});
    auto& selection = f.container.get(dialplansSelectionControllerProvider);
    selection.selectDialplan(f.container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1")));
    QCoreApplication::processEvents();
    auto& store = f.container.get(accountConfigControllerProvider);
    // The stored document is copied, changed and set again, never edited in place, so the store's
    // listeners learn of the change.
    auto document = std::make_shared<models::AccountConfig>(*store.value());
    // The same dialplan is named in two settings, which gives two usage rows, the setting for
    // before the call first.
    document->globalConfig.execBeforeOutgoingCall = QStringLiteral("DialPlan1");
    document->globalConfig.execAfterOutgoingCall = QStringLiteral("DialPlan1");
    store.setValue(document);
    QCoreApplication::processEvents();
    // Read after the events are processed, so these are the rows built from the new document.
    const auto rows = f.detail()->usageTable()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<QLabel*>(QStringLiteral("usageLabel"))->text(),
              getTranslation(QStringLiteral("global.dialplan_before_outgoing_call")));

    // A known page key opens that page and makes it the current one in the UI controller; an
    // unknown key returns false.
    EXPECT_TRUE(f.page->openUsagePage(f.container, QStringLiteral("global")));
    EXPECT_EQ(f.container.get(uiControllerProvider).get()->title(), QStringLiteral("global"));
    EXPECT_FALSE(f.page->openUsagePage(f.container, QStringLiteral("nowhere")));
}

// ---- picker ---------------------------------------------------------------------------------

TEST(DialplanPicker, OpensOnlyAListedDialplan)
{
    PageFixture f({dialplan("DialPlan1", {startAt(60, 1)}, "Accueil")});
    // An empty name and a name missing from the list are both refused, and no editor may appear
    // for either.
    for (const char* name : {"", "DialPlan7"}) {
        EXPECT_FALSE(ui::DialplanPicker::openEditor(f.container, QString::fromLatin1(name), f.host)) << name;
        EXPECT_EQ(openEditorTitle(f.container), QString()) << name;
    }
    auto* picker = ui::DialplanPicker::Standard(f.container, {}, QStringLiteral("users.force_dialplan"),
                                                QStringLiteral("DialPlan1"), true, f.host);
    auto* open = picker->findChild<QAbstractButton*>(QStringLiteral("openDialplanButton"));
    ASSERT_TRUE(open);
    // The same opening as above, reached through the picker's own button; reading the title also
    // closes the dialog again.
    open->click();
    EXPECT_TRUE(openEditorTitle(f.container).contains(QStringLiteral("Accueil")));
}

struct VisibilityCase
{
    const char* name;
    bool isClient;
    std::optional<bool> right; // none: absent
    bool visible;
};

class PickerVisibility : public ::testing::TestWithParam<VisibilityCase>
{
};

TEST_P(PickerVisibility, FollowsTheDialplansRight)
{
    const VisibilityCase& c = GetParam();
    state::Container container;
    container.get(loginControllerProvider)
        .updateSiteLoggedIn(SiteLoggedInState{QStringLiteral("s"), QStringLiteral("sr"), c.isClient});
    models::AdminConfig params;
    json::OrderedMap<bool> rights;
    // The right is inserted only when the case gives one, so "absent" is an empty map and not a
    // stored false.
    if (c.right)
        rights.insert(QStringLiteral("showDialplan"), *c.right);
    params.userRigths = rights;
    container.get(adminConfigControllerProvider).setValue(params);
    EXPECT_EQ(ui::DialplanPicker::editorAllowed(container), c.visible);
    // No parent is passed, so the test owns the picker and deletes it.
    std::unique_ptr<QWidget> picker(
        ui::DialplanPicker::Standard(container, {}, QStringLiteral("users.force_dialplan"), std::nullopt));
    // The picker is never shown, so isVisible would be false in each case. isVisibleTo tells
    // whether the button would show if the picker did.
    EXPECT_EQ(picker->findChild<QWidget*>(QStringLiteral("openDialplanButton"))->isVisibleTo(picker.get()), c.visible);
}

// Someone who is not a client may open the editor whatever the right says; a client needs the
// right to be present and true.
INSTANTIATE_TEST_SUITE_P(Picker, PickerVisibility,
                         ::testing::Values(VisibilityCase{"admin_absent", false, std::nullopt, true},
                                           VisibilityCase{"admin_false", false, false, true},
                                           VisibilityCase{"admin_true", false, true, true},
                                           VisibilityCase{"client_absent", true, std::nullopt, false},
                                           VisibilityCase{"client_false", true, false, false},
                                           VisibilityCase{"client_true", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix
