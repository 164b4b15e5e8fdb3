// The form view, offscreen: the widgets it makes for a module's controls, changes reaching the
// dialplan selection, widgets kept across rebuilds, pending edits kept and delivered.

#include "components/dialplan/ModuleConfigView.h"
#include "components/Buttons.h"
#include "components/MultiDateCalendar.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoDialog.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "controllers/AccountConfigController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanRefreshController.h"
#include "models/dialplan/module/classic/group/GroupModule.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "models/dialplan/module/conditional/holidays/HolidaysModule.h"
#include "models/json/Json.h"
#include "models/json/Record.h"
#include "state/Clock.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "support/HeadingPixels.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedTheme.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using ui::ModuleConfigView;

// The members' table shows the name before the first name: "Martin", "Paul" reads "Martin Paul".
models::User user(const char* username, const char* name, const char* firstname)
{
    models::User u;
    u.username = QString::fromLatin1(username);
    u.name = QString::fromLatin1(name);
    u.firstname = QString::fromLatin1(firstname);
    return u;
}

// Sets up one selected dialplan with a wait module W, a group G and a holidays module H. Tests
// change it through a view or, with changeElsewhere, behind the view's back, and then read the
// result from the selection. Views are locals of the tests, so they go before the container they
// refer to.
struct ModuleConfigViewTest : ::testing::Test
{
    EnglishTable english;
    state::Container container;
    // Set in SetUp and not owned here; it refers to the controller obtained from `container`.
    DialplansSelectionController* selection = nullptr;

    void SetUp() override
    {
        useFixedClock(container);
        auto wait = std::make_shared<WaitModule>(QStringLiteral("W"), 1, 1);
        // Seconds as text; the combo box shows this value as "1 min ".
        wait->waitTime = QStringLiteral("60");
        auto group = std::make_shared<GroupModule>(QStringLiteral("G"), 2, 1);
        // User a is a member twice, so a change applied by user name instead of by row would show
        // up in the tests.
        group->allChild = {GroupUser{QStringLiteral("a")}, GroupUser{QStringLiteral("a")},
                           GroupUser{QStringLiteral("b")}};
        Dialplan dialplan;
        dialplan.name = QStringLiteral("main");
        dialplan.label = QStringLiteral("Main");
        auto holidays = std::make_shared<HolidaysModule>(QStringLiteral("H"), 3, 1);
        holidays->allDays = {QStringLiteral("1/1/2027")};
        holidays->yearInput = QStringLiteral("2027");
        dialplan.modules = {wait, group, holidays};
        auto document = std::make_shared<models::AccountConfig>();
        document->users.allUsers = {user("a", "Martin", "Paul"), user("b", "Durand", "Anne"),
                                    user("c", "Petit", "Lea")};
        document->dialplans.allDialPlans = {dialplan};
        // The document has to hold the dialplan before it is selected, because edits made through
        // the selection are expected in this document when it is written out.
        container.get(accountConfigControllerProvider).setValue(document);
        selection = &container.get(dialplansSelectionControllerProvider);
        selection->selectDialplan(dialplan);
    }

    // Looks the module up anew at each call, since a change puts another module object in the
    // dialplan and an older pointer would still show the old values. Needs a selected dialplan;
    // gives null for an unknown name, which the callers here do not expect except by failing.
    ModulePtr current(const char* name) const
    {
        const std::optional<Dialplan> dialplan = selection->selectedDialplan();
        for (const ModulePtr& m : dialplan->modules)
            if (m->name == QLatin1String(name))
                return m;
        return nullptr;
    }

    // Changes a module as another view would.
    template <class T, class F> void changeElsewhere(const char* name, F change)
    {
        // The change is made on a copy that then replaces the module, so pointers taken before
        // keep their old content. The cast throws if T is not the module's type.
        selection->updateModule(copyWith(dynamic_cast<const T&>(*current(name)), change));
    }

    // The caller owns the view; destroying it is how a test closes the form.
    std::unique_ptr<ModuleConfigView> open(const char* module)
    {
        auto view = std::make_unique<ModuleConfigView>(container, *selection, *selection, QString::fromLatin1(module));
        view->resize(900, 600);
        view->show();
        // The tests that type need keyboard focus, which a widget gets only in the active window.
        // Waiting for the exposure makes sure the window is really shown before anything is
        // clicked or measured.
        QApplication::setActiveWindow(view.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    // These casts return a reference into the module and do not keep it alive. After the temporary
    // pointer from current() is gone, the selection's dialplan has to hold the module, so read the
    // result before the next change.
    static const WaitModule& asWait(const ModulePtr& m) { return dynamic_cast<const WaitModule&>(*m); }
    static const GroupModule& asGroup(const ModulePtr& m) { return dynamic_cast<const GroupModule&>(*m); }
    static const HolidaysModule& asHolidays(const ModulePtr& m) { return dynamic_cast<const HolidaysModule&>(*m); }
};

TEST_F(ModuleConfigViewTest, ShowsTheInitialPageWithOneWidgetPerControl)
{
    auto view = open("G");
    ASSERT_EQ(view->pageCount(), 3);
    // Pages count from 0, so the group opens on its last page, the one with the members.
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(view->pageTitle(0), QStringLiteral("General"));
    EXPECT_TRUE(dynamic_cast<ui::ComboboxField*>(view->controlWidget(QStringLiteral("allChild"))));
    auto* table = qobject_cast<QTableWidget*>(view->controlWidget(QStringLiteral("members")));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Martin Paul"));
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("Durand Anne"));
    // Column 0 holds the user's name and the flags follow: column 1 is the telephone, checked by
    // default, and column 2 the mobile, unchecked by default.
    EXPECT_EQ(table->item(1, 1)->checkState(), Qt::Checked);
    EXPECT_EQ(table->item(1, 2)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(view->controlWidget(QStringLiteral("label"))) << "other pages make no widget";

    view->setCurrentPage(0);
    EXPECT_TRUE(dynamic_cast<ui::OrvoTextField*>(view->controlWidget(QStringLiteral("label"))));
    EXPECT_FALSE(view->controlWidget(QStringLiteral("members")));
    view->setCurrentPage(7);
    EXPECT_FALSE(view->controlWidget(QStringLiteral("label"))) << "a page out of range shows nothing";
}

// With the console's theme, the three icons of the members' heading stand out of the dark
// heading, which leaves the table's rounded top corners alone.
TEST_F(ModuleConfigViewTest, MembersHeadingShowsItsIconsInsideTheRoundedCorners)
{
    // Created before the view so that the view is built with the theme, and destroyed after it.
    ScopedTheme theme;
    auto view = open("G");
    auto* table = qobject_cast<QTableWidget*>(view->controlWidget(QStringLiteral("members")));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->columnCount(), 4);
    QHeaderView* header = table->horizontalHeader();
    ASSERT_TRUE(header->isVisible());
    // Column 0 has no icon, so its colour serves as the plain heading colour for the checks below.
    const QRgb heading = headingColour(header, 0);
    EXPECT_TRUE(clearlyDifferent(heading, table->palette().color(QPalette::Base).rgb())) << "a dark heading";
    // Columns 1 to 3 show an icon instead of a text. A missing icon, or one as dark as the
    // heading, would leave almost no pixel that differs.
    for (int column = 1; column < 4; ++column)
        EXPECT_GE(pixelsStandingOut(header, column), 20) << "icon of column " << column;
    // If the heading were painted over the rounding, the corner would have the heading's colour.
    for (bool right : {false, true})
        EXPECT_TRUE(clearlyDifferent(topCorner(table, right), heading))
            << (right ? "top right" : "top left") << " corner left rounded";
}

TEST_F(ModuleConfigViewTest, AChoiceReachesTheSelectionAndTogglesTheRefresh)
{
    auto view = open("W");
    // Each change flips this flag, so only a difference from the earlier value means something,
    // not true or false by itself.
    const bool refresh = container.get(dialplanRefreshControllerProvider).get();
    auto* box = dynamic_cast<ui::ComboboxField*>(view->controlWidget(QStringLiteral("waitTime")));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->shownText(), QStringLiteral("1 min "));
    box->popup()->choose(2); // 10 s
    // The choice is in the selection at once, before the view is rebuilt.
    EXPECT_EQ(asWait(current("W")).waitTime, QStringLiteral("10"));
    EXPECT_NE(container.get(dialplanRefreshControllerProvider).get(), refresh);
    // Rebuilds now instead of waiting for the event loop. `box` is used again afterwards, which
    // relies on the rebuild keeping the widget.
    view->rebuildNow();
    EXPECT_EQ(box->shownText(), QStringLiteral("10 s"));
}

TEST_F(ModuleConfigViewTest, RebuildKeepsTheWidgetsAndUnchangedEntries)
{
    auto view = open("W");
    // A QPointer turns null when its widget is deleted, so a widget that was replaced cannot pass
    // for the one seen before.
    QPointer<QWidget> label = view->controlWidget(QStringLiteral("label"));
    auto* box = dynamic_cast<ui::ComboboxField*>(view->controlWidget(QStringLiteral("waitTime")));
    ASSERT_TRUE(label && box);
    QPointer<QWidget> boxPointer = box;
    // The popup is opened so that the list has its entry widgets; one of them is then watched to
    // see whether the rebuild makes the entries again.
    box->openPopup();
    QPointer<QWidget> line = box->popup()->list()->itemWidget(box->popup()->list()->item(3));
    ASSERT_TRUE(line);
    box->popup()->hide();

    // Only the label changes, so the rebuild has a new text to show but the same choices for the
    // waiting time.
    changeElsewhere<WaitModule>("W", [](WaitModule& m) { m.label = QStringLiteral("Renamed"); });
    view->rebuildNow();
    EXPECT_EQ(view->controlWidget(QStringLiteral("label")), label.data());
    EXPECT_EQ(view->controlWidget(QStringLiteral("waitTime")), boxPointer.data());
    EXPECT_TRUE(line) << "unchanged entries were set again";
    EXPECT_EQ(static_cast<ui::OrvoTextField*>(label.data())->text(), QStringLiteral("Renamed"));
}

TEST_F(ModuleConfigViewTest, FocusedPendingEditSurvivesARebuildAndIsDeliveredOnClose)
{
    auto view = open("W");
    auto* label = static_cast<ui::OrvoTextField*>(view->controlWidget(QStringLiteral("label")));
    label->lineEdit()->setFocus();
    QTest::keyClicks(label->lineEdit(), QStringLiteral("Lobby"));
    // The typed text is still held by the field at this point and has not been sent to the
    // selection.
    ASSERT_TRUE(label->hasPendingReport());

    changeElsewhere<WaitModule>("W", [](WaitModule& m) { m.waitTime = QStringLiteral("30"); });
    view->rebuildNow();
    // The rebuild would otherwise write the module's label, which is still unset, over the text
    // being typed.
    EXPECT_EQ(label->text(), QStringLiteral("Lobby"));
    EXPECT_FALSE(asWait(current("W")).label.has_value());

    // Destroying the view delivers the pending label. It is applied to the module as it is now,
    // not as it was when the form was built, so the waiting time of 30 set in between stays.
    view.reset();
    const WaitModule& after = asWait(current("W"));
    EXPECT_EQ(after.label, QStringLiteral("Lobby"));
    EXPECT_EQ(after.waitTime, QStringLiteral("30")) << "the change made elsewhere was kept";
}

TEST_F(ModuleConfigViewTest, ACheckBoxChangesOnlyItsRow)
{
    auto view = open("G");
    auto* table = qobject_cast<QTableWidget*>(view->controlWidget(QStringLiteral("members")));
    ASSERT_TRUE(table);
    QPointer<QTableWidget> kept = table;
    // Changing the item makes the table report it, as a click on the check box does. Row 1 is the
    // second entry of user a, column 2 the mobile flag.
    table->item(1, 2)->setCheckState(Qt::Checked);
    const auto& members = asGroup(current("G")).allChild;
    ASSERT_EQ(members.size(), 3);
    // Row 0 is the same user as row 1 and must stay as it was.
    EXPECT_FALSE(members[0].callMobile);
    EXPECT_TRUE(members[1].callMobile);
    EXPECT_FALSE(members[2].callMobile);
    view->rebuildNow();
    EXPECT_EQ(view->controlWidget(QStringLiteral("members")), kept.data());
    EXPECT_EQ(table->item(1, 2)->checkState(), Qt::Checked);
}

TEST_F(ModuleConfigViewTest, NoMemberShowsTheNoDataRow)
{
    // Done before opening, so the first build already finds an empty group.
    changeElsewhere<GroupModule>("G", [](GroupModule& m) { m.allChild.clear(); });
    auto view = open("G");
    auto* table = qobject_cast<QTableWidget*>(view->controlWidget(QStringLiteral("members")));
    ASSERT_TRUE(table);
    // An empty list gives one row with a message, so the row count alone does not tell the number
    // of members.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("No data"));
}

TEST_F(ModuleConfigViewTest, ARemovedModuleShowsNothingAndTakesNothing)
{
    auto view = open("W");
    auto* label = static_cast<ui::OrvoTextField*>(view->controlWidget(QStringLiteral("label")));
    label->lineEdit()->setFocus();
    QTest::keyClicks(label->lineEdit(), QStringLiteral("x"));
    // The module goes while the typed "x" is still pending, so the flush has an edit with nowhere
    // to go.
    selection->removeModule(QStringLiteral("W"));
    const auto before = selection->selectedDialplan();
    view->flushPendingReports();
    // The late edit must neither bring the module back nor change another one.
    EXPECT_EQ(selection->selectedDialplan(), before);
    view->rebuildNow();
    EXPECT_EQ(view->pageCount(), 0);
    EXPECT_FALSE(view->controlWidget(QStringLiteral("label")));
}

TEST_F(ModuleConfigViewTest, TheCalendarMarksTheDatesAndAClickTogglesADay)
{
    auto view = open("H");
    auto* calendar = qobject_cast<ui::MultiDateCalendar*>(view->controlWidget(QStringLiteral("allDays")));
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->isMarked(QDate(2027, 1, 1)));
    // Emits the calendar's own signal instead of aiming a mouse click at a cell, so the test does
    // not depend on the layout.
    Q_EMIT calendar->clicked(QDate(2027, 1, 2));
    // Dates are stored as day/month/year without leading zeros, so 2 January is "2/1/2027"; a new
    // day goes to the end of the list.
    EXPECT_EQ(asHolidays(current("H")).allDays,
              (QList<QString>{QStringLiteral("1/1/2027"), QStringLiteral("2/1/2027")}));
    view->rebuildNow();
    EXPECT_EQ(view->controlWidget(QStringLiteral("allDays")), calendar) << "the calendar is kept";
    EXPECT_TRUE(calendar->isMarked(QDate(2027, 1, 2)));
    // Clicking a marked day takes it out: 1 January leaves and only 2 January remains.
    Q_EMIT calendar->clicked(QDate(2027, 1, 1));
    EXPECT_EQ(asHolidays(current("H")).allDays, QList<QString>{QStringLiteral("2/1/2027")});
}

// The holidays' calendar reaches fifty years past the year of the container's clock.
TEST_F(ModuleConfigViewTest, TheHolidaysCalendarCountsFromTheClocksYear)
{
    // Two years are tried so that a fixed limit or the real date cannot pass: 2026 must give 1
    // January 2076, and 2041 must give 1 January 2091.
    for (const int year : {2026, 2041}) {
        // The clock is replaced before the view of this turn is opened. The year is captured by
        // value in both functions, so the clock does not refer to the loop variable.
        container.override(state::clockProvider, [year](state::Container&) {
            return std::make_unique<state::ClockHolder>([year] { return QDateTime(QDate(year, 5, 2), QTime(9, 0)); });
        });
        auto view = open("H");
        auto* calendar = qobject_cast<ui::MultiDateCalendar*>(view->controlWidget(QStringLiteral("allDays")));
        ASSERT_TRUE(calendar);
        EXPECT_EQ(calendar->maximumDate(), QDate(year + 50, 1, 1));
    }
}

TEST_F(ModuleConfigViewTest, DatesStoredWithLeadingZerosAreMarkedAndRemovable)
{
    changeElsewhere<HolidaysModule>("H", [](HolidaysModule& m) {
        // The first and last entries are the same day, 5 January 2027, written in two ways; the
        // middle one is not a date at all.
        m.allDays = {QStringLiteral("05/01/2027"), QStringLiteral("garbage"), QStringLiteral("5/1/2027")};
    });
    auto view = open("H");
    auto* calendar = qobject_cast<ui::MultiDateCalendar*>(view->controlWidget(QStringLiteral("allDays")));
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->isMarked(QDate(2027, 1, 5)));
    // Unmarking the day removes both ways of writing it and keeps what the calendar cannot show.
    Q_EMIT calendar->clicked(QDate(2027, 1, 5));
    EXPECT_EQ(asHolidays(current("H")).allDays, QList<QString>{QStringLiteral("garbage")});
    view->rebuildNow();
    EXPECT_FALSE(calendar->isMarked(QDate(2027, 1, 5)));
}

TEST_F(ModuleConfigViewTest, AButtonThatAsksFirstWritesOnlyWhenConfirmed)
{
    auto view = open("H");
    auto* clear = qobject_cast<ui::ActionWidget*>(view->controlWidget(QStringLiteral("clear")));
    ASSERT_TRUE(clear) << "an icon without a label is an icon button";
    // Refusing comes first because confirming empties the list, and both turns start by expecting
    // one date in it.
    for (const bool confirm : {false, true}) {
        clear->click();
        // The dialog may open only after events have run, so the test waits for it instead of
        // looking at once.
        ASSERT_TRUE(waitUntil([&] { return view->findChild<ui::ConfirmationDialog*>() != nullptr; }));
        QPointer<ui::ConfirmationDialog> dialog = view->findChild<ui::ConfirmationDialog*>();
        EXPECT_EQ(asHolidays(current("H")).allDays.size(), 1) << "nothing changes before the answer";
        // The first labelled button of the dialog is the one that confirms.
        if (confirm)
            dialog->findChildren<ui::LabeledActionButton*>().constFirst()->click();
        else
            dialog->reject();
        // Waits until the dialog is deleted, not just hidden; otherwise the next turn could find
        // this old dialog instead of its own.
        ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(asHolidays(current("H")).allDays.isEmpty(), confirm);
    }
}

// A module card over a note of 2.4 MB in one word, in a note field of three lines or of one.
struct NoteCard
{
    // Used as the test's name, so letters, digits and underscores only.
    const char* name;
    const char* module; // the module without its note
};

// Adds a parameter to the existing fixture. WithParamInterface is used because the base already
// derives from ::testing::Test, which TestWithParam would bring in a second time.
struct LongNoteCard : ModuleConfigViewTest, ::testing::WithParamInterface<NoteCard>
{
    // Returns a reference into `document`, which must therefore outlive the result. Looks only in
    // the first dialplan, the one SetUp creates.
    const json::Json& sentModule(const json::Json& document) const
    {
        for (const json::Json& module : document["dialPlans"]["AllDialPlans"][0]["modules"])
            if (module["name"] == "N")
                return module;
        ADD_FAILURE() << "module N not in the document";
        // There is no module to refer to here, so the document itself is returned; the test then
        // reads empty texts from it and goes on to fail without crashing.
        return document;
    }
};

// The card shows the note's start; the document as a save sends it keeps the note byte for byte,
// also after another field of the card was edited. The note's letters take one, two and four
// bytes, with no break between them.
TEST_P(LongNoteCard, TheSavedDocumentKeepsTheNoteByteForByte)
{
    // Each piece is 2 + 2 + 4 = 8 bytes, so 300,000 pieces give exactly 2,400,000 bytes and the
    // note ends on a whole letter.
    std::string note;
    while (note.size() < 2'400'000)
        note += "ab\xC3\xA9\xF0\x9D\x90\x80";
    json::Json module = json::parse(std::string_view(GetParam().module));
    module["note"] = note;
    selection->addModule(DialplanModule::fromJson(module));
    auto view = open("N");
    auto* noteField = dynamic_cast<ui::OrvoTextField*>(view->controlWidget(QStringLiteral("note")));
    ASSERT_TRUE(noteField);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both notes of 2.4 MB on a failure.
    // text() must give the whole note even though the field displays only its start.
    EXPECT_TRUE(noteField->text().toStdString() == note);
    EXPECT_TRUE(noteField->showsStartOnly());

    auto* label = static_cast<ui::OrvoTextField*>(view->controlWidget(QStringLiteral("label")));
    label->lineEdit()->setFocus();
    // Editing the label replaces the module with a changed copy, which is where a shortened note
    // could slip into the document.
    QTest::keyClicks(label->lineEdit(), QStringLiteral("Lobby"));
    view->flushPendingReports();
    view->rebuildNow();
    EXPECT_EQ(view->controlWidget(QStringLiteral("note")), noteField);
    EXPECT_TRUE(noteField->text().toStdString() == note);

    // Writes the document held by the container, so this also checks that the edit went from the
    // selection into the document.
    const json::Json sent = json::write(*container.get(accountConfigControllerProvider).value());
    const json::Json& written = sentModule(sent);
    EXPECT_EQ(written.value("label", std::string()), "Lobby");
    // A missing key reads as an empty text, so a lost note is reported as 0 bytes instead of
    // throwing.
    const std::string kept = written.value("note", std::string());
    EXPECT_TRUE(kept == note) << "note of " << kept.size() << " bytes sent, " << note.size() << " given";
}

// A Wait module has the note field of three lines and a SetVar module the one of a single line, so
// both kinds of field go through the same test.
INSTANTIATE_TEST_SUITE_P(NoteFields, LongNoteCard,
                         ::testing::Values(NoteCard{"ThreeLines",
                                                    R"({"ModuleType":"Wait","name":"N","WaitTime":"60"})"},
                                           NoteCard{"OneLine", R"({"ModuleType":"SetVar","name":"N"})"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
