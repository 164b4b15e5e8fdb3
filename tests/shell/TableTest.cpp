// Table and split pages over the users of the sample document, offscreen.
#include "TestPages.h"

#include "components/OrvoDialog.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/TablePageSortingController.h"
#include "i18n/Translation.h"
#include "support/ConsoleCapture.h"
#include "support/NotificationRecorder.h"
#include "support/ScopedTheme.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using UsersView = ui::TablePageView<models::User>;

class TableTest : public UsersTableTest
{
protected:
    using UsersTableTest::show;
    // Shows the plain users page. An overload declared here hides the inherited ones of the same
    // name, so the using declaration above is needed to keep show(page) callable.
    UsersView* show()
    {
        return show(std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users")));
    }

    // Clicks five pixels inside the section's left edge at half the header's height. The position
    // is relative to the viewport, so it also fits a header that has been scrolled.
    static void tapHeading(UsersView* view, int section)
    {
        QHeaderView* header = view->table()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Sets the search on the container and keeps a copy in the fixture, so the returned reference
    // stays valid after the argument is gone.
    SearchData& searchSet(const SearchData& data)
    {
        container.get(tablePageSearchControllerProvider).set(data);
        stored = data;
        return stored;
    }

    SearchData stored;
};

// The name column already carries the default ascending sort, so the first tap turns it round
// instead of starting a new ascending sort. The second tap turns it back.
TEST_F(TableTest, TheMarkedHeadingTappedTwiceSortsDescendingThenAscendingWithoutReorderingTheDocument)
{
    UsersView* view = show();
    EXPECT_EQ(names(view), QStringList({"Durand", "Martin", "Petit"})); // default sort: name, ascending
    tapHeading(view, 0);
    EXPECT_EQ(names(view), QStringList({"Petit", "Martin", "Durand"}));
    // The tap is stored as column 0, descending, under the name of this page, which is what limits
    // the sort to it.
    EXPECT_EQ(container.get(tablePageSortingControllerProvider).get(),
              (SortingData{0, false, QStringLiteral("users")}));
    tapHeading(view, 0);
    EXPECT_EQ(names(view), QStringList({"Durand", "Martin", "Petit"}));
    // Showing the table never reorders the document's list.
    QStringList documentOrder;
    // Sorting belongs to the table: the document must still list Martin first, though the table
    // now begins with Durand.
    for (const auto& user : (*container.get(accountConfigControllerProvider).get())->users.allUsers)
        documentOrder.append(user.name);
    EXPECT_EQ(documentOrder, QStringList({"Martin", "Durand", "Petit"}));
}

TEST_F(TableTest, HeadingsThatCannotSortChangeNothing)
{
    UsersView* view = show();
    // The first names ascend as Alice, Bruno, Chloé, which gives Martin, Durand, Petit. That
    // differs from the order by name, so a fall back to the default sort would be noticed.
    tapHeading(view, 1); // first name, ascending
    EXPECT_EQ(names(view), QStringList({"Martin", "Durand", "Petit"}));
    const SortingData before = container.get(tablePageSortingControllerProvider).get();
    tapHeading(view, 2); // not sortable
    EXPECT_EQ(container.get(tablePageSortingControllerProvider).get(), before);
    EXPECT_EQ(names(view), QStringList({"Martin", "Durand", "Petit"}));
    // A Qt header can move its sort arrow on a click by itself, so the arrow is checked apart from
    // the stored sort and the rows.
    EXPECT_EQ(view->table()->horizontalHeader()->sortIndicatorSection(), 1);
}

// If the foreign sort were applied, the first names would descend and the table would read Petit,
// Durand, Martin. The default order by name shows that it was passed over.
TEST_F(TableTest, ASortStoredForAnotherPageIsNotApplied)
{
    container.get(tablePageSortingControllerProvider).set(SortingData{1, false, QStringLiteral("devices")});
    UsersView* view = show();
    EXPECT_EQ(names(view), QStringList({"Durand", "Martin", "Petit"}));
}

// A search text, the labels of the columns it looks in, and the names left in the default order by
// name.
struct SearchCase
{
    const char* name;
    QString text;
    QStringList columns;
    QStringList expected;
};

class TableSearchTest : public TableTest, public testing::WithParamInterface<SearchCase>
{
};

// A row stays when at least one chosen column contains the text, regardless of case.
TEST_P(TableSearchTest, KeepsTheRowsWhoseChosenColumnsContainTheText)
{
    UsersView* view = show();
    searchSet(SearchData{true, GetParam().text, GetParam().columns});
    EXPECT_EQ(names(view), GetParam().expected);
}

// "br" is in no name but matches Bruno, the first name of Durand. An empty list of columns means
// no restriction, so even "zzz" keeps the three rows, while a label the table does not have
// matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableSearchTest,
    testing::Values(SearchCase{"capitals_find_lower_case", "ART", {"Name"}, {"Martin"}},
                    SearchCase{"inside_any_chosen_column", "br", {"Name", "First name"}, {"Durand"}},
                    SearchCase{"accented_text", "CHLO", {"First name"}, {"Petit"}},
                    SearchCase{"unchosen_column_is_not_searched", "alice", {"Name"}, {}},
                    SearchCase{"empty_text_keeps_all", "", {"Name"}, {"Durand", "Martin", "Petit"}},
                    SearchCase{"no_column_keeps_all", "zzz", {}, {"Durand", "Martin", "Petit"}},
                    SearchCase{"unknown_label_matches_nothing", "a", {"Devices"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the bar through its ways of closing. Done and a second press of the search button hide
// it and keep the text; erase hides it and clears the text, which brings the rows back.
TEST_F(TableTest, SearchButtonDoneAndEraseDriveTheBarAndTheFilter)
{
    UsersView* view = show();
    auto& search = container.get(tablePageSearchControllerProvider);
    view->footer()->findChild<QAbstractButton*>(QStringLiteral("searchButton"))->click();
    processEvents();
    ASSERT_TRUE(view->searchBar());
    EXPECT_EQ(search.get(), (SearchData{true, QString(), {"Name", "First name"}})); // searchable columns only

    // The empty first argument leaves the shown flag as it is, so just the text changes.
    search.set(search.get().copyWith(std::nullopt, QStringLiteral("pet")));
    view->searchBar()->findChild<QAbstractButton*>(QStringLiteral("doneSearch"))->click();
    processEvents();
    EXPECT_FALSE(view->searchBar());
    EXPECT_EQ(names(view), QStringList{"Petit"}); // hidden, still filtering

    view->footer()->findChild<QAbstractButton*>(QStringLiteral("searchButton"))->click();
    processEvents();
    ASSERT_TRUE(view->searchBar());
    EXPECT_EQ(search.get().search, QStringLiteral("pet")); // shown again with the previous text
    // The same button closes the bar when it is open.
    view->footer()->findChild<QAbstractButton*>(QStringLiteral("searchButton"))->click();
    processEvents();
    EXPECT_FALSE(view->searchBar());

    view->footer()->findChild<QAbstractButton*>(QStringLiteral("searchButton"))->click();
    processEvents();
    view->searchBar()->findChild<QAbstractButton*>(QStringLiteral("eraseSearch"))->click();
    processEvents();
    EXPECT_FALSE(view->searchBar());
    EXPECT_EQ(names(view), QStringList({"Durand", "Martin", "Petit"}));
}

// Extra columns and row actions of a page, with the heading count and middle cell they lead to.
// There are three base columns, and row actions add one heading however many there are.
struct NoDataCase
{
    int extraColumns;
    int actions;
    int headings;
    // Counted from 0 as (headings - 1) / 2 in whole numbers: 3 gives 1, 4 gives 1, and 5 gives 2.
    // With an even count the left one of the two middle cells is used.
    int middle;
};

class NoDataTest : public TableTest, public testing::WithParamInterface<NoDataCase>
{
};

// The search leaves no record, so the model must offer one row with the text in a single cell and
// empty strings in the others.
TEST_P(NoDataTest, NoRowLeftShowsTheNoDataTextInTheMiddleCell)
{
    UsersView* view = show(std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users"),
                                                                GetParam().extraColumns, GetParam().actions));
    searchSet(SearchData{false, QStringLiteral("nobody"), {"Name"}});
    const auto* model = view->displayModel();
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_EQ(model->columnCount(), GetParam().headings);
    for (int c = 0; c < GetParam().headings; ++c)
        EXPECT_EQ(model->index(0, c).data().toString(),
                  c == GetParam().middle ? getTranslation(QStringLiteral("shared.no_data")) : QString())
            << "cell " << c;
    // The row stands for no record, so it must not be selectable.
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsSelectable);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDataTest,
                         testing::Values(NoDataCase{0, 0, 3, 1}, NoDataCase{1, 0, 4, 1}, NoDataCase{1, 1, 5, 2},
                                         NoDataCase{2, 0, 5, 2}));

TEST_F(TableTest, TappingARowSelectsItHighlightsItAndEnablesDelete)
{
    UsersView* view = show();
    ASSERT_TRUE(view->deleteButton());
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    // Row 1 is Martin in the default order by name.
    const QRect second = view->table()->visualRect(view->displayModel()->index(1, 0));
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, second.center());
    processEvents();
    ASSERT_TRUE(container.get(testUserSelectionProvider).get());
    EXPECT_EQ(*container.get(testUserSelectionProvider).get(), QStringLiteral("Martin"));
    EXPECT_TRUE(view->deleteButton()->isEnabled());
    EXPECT_EQ(view->displayModel()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), ui::selectedRowColor());
    // The row above has no background of its own, so the highlight is limited to the tapped row.
    EXPECT_FALSE(view->displayModel()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(view->detailPanel()->findChild<QLabel*>()->text(), QStringLiteral("Martin"));
}

// In a window too small for the rows and the columns, the square where the two scroll bars
// meet shows what their tracks show, not a dark block.
TEST_F(TableTest, TheCornerBetweenBothScrollBarsReadsLikeTheirTracks)
{
    ScopedTheme theme;
    // Six extra columns make the table too wide for the small window set below, so the horizontal
    // bar appears as well.
    auto page = std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users"), 6);
    UsersView* view = show(page);
    host->resize(480, 300);
    processEvents();
    QScrollBar* vertical = view->table()->verticalScrollBar();
    QScrollBar* horizontal = view->table()->horizontalScrollBar();
    // The corner exists only while both bars are visible; without this check the test could
    // measure some other part of the window.
    ASSERT_TRUE(vertical->isVisible() && horizontal->isVisible());

    const QImage shown = host->grab().toImage();
    // The reference colour is taken at half the bar's width, three pixels above its lower end,
    // next to the corner.
    const QPoint barsEnd = vertical->mapTo(host, QPoint(vertical->width() / 2, vertical->height() - 3));
    // The corner begins right below the vertical bar. It is as wide as that bar and as tall as the
    // horizontal one.
    const QRect corner(vertical->mapTo(host, QPoint(0, vertical->height())),
                       QSize(vertical->width(), horizontal->height()));
    ASSERT_TRUE(shown.rect().contains(corner));
    const QColor track = shown.pixelColor(barsEnd);
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x) {
            // Red, green and blue may each differ from the track by up to 8, so a track value of
            // 40 accepts 32 to 48. This allows for slight shading but not for a dark block.
            const QColor at = shown.pixelColor(x, y);
            ASSERT_TRUE(std::abs(at.red() - track.red()) <= 8 && std::abs(at.green() - track.green()) <= 8 &&
                        std::abs(at.blue() - track.blue()) <= 8)
                << "corner pixel " << x << "," << y << " is " << at.name().toStdString() << ", the track "
                << track.name().toStdString();
        }
}

// Whether the deletion fails, the message key that must be reported, and whether the dialog stays
// open afterwards.
struct DeleteCase
{
    bool fails;
    QString notification;
    bool dialogStays;
};

class DeleteTest : public TableTest, public testing::WithParamInterface<DeleteCase>
{
};

// A successful deletion closes the dialog; a failed one keeps it open with its button enabled, so
// the user can try again.
TEST_P(DeleteTest, TheDeletionDialogReportsTheOutcome)
{
    // Recorder and console capture are in place before the page is shown, so nothing reported
    // later is missed.
    NotificationRecorder notifications(container);
    ConsoleCapture console;
    auto made = std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users"));
    made->failDelete = GetParam().fails;
    show(made);
    models::User user = (*container.get(accountConfigControllerProvider).get())->users.allUsers.first();
    // The QPointer turns null if the dialog deletes itself, so the checks after the click can tell
    // a closed dialog from an open one.
    QPointer<ui::ConfirmationDialog> dialog = page->confirmDelete(context, user.name);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(notifications.keys().isEmpty()); // nothing runs before the action
    auto* action = dialog->findChild<QAbstractButton*>();
    action->click();
    processEvents();
    EXPECT_EQ(notifications.keys(), QStringList{GetParam().notification});
    // The pointer is tested before isVisible(), because after a success the dialog may no longer
    // exist.
    EXPECT_EQ(bool(dialog) && dialog->isVisible(), GetParam().dialogStays);
    if (GetParam().fails) {
        EXPECT_TRUE(console.contains(QStringLiteral("refused by the test")));
        // The button belongs to the dialog, so it is read just in the branch where the dialog is
        // still open.
        EXPECT_TRUE(action->isEnabled()); // can be pressed again
        EXPECT_TRUE(page->deleted.isEmpty());
    } else {
        EXPECT_EQ(page->deleted, QStringList{QStringLiteral("Martin")});
    }
    // Removes the dialog that a failure leaves open; if it is already gone the pointer is null and
    // the delete does nothing.
    delete dialog;
}

// The dialog keeps the record's key: what is confirmed is the record as the list holds it then,
// with a change made while the dialog was open; a key that no record has opens no dialog.
TEST_F(TableTest, TheDeletionDeletesTheRecordAsTheListHoldsItWhenConfirmed)
{
    show();
    auto& store = container.get(accountConfigControllerProvider);
    const QString name = (*store.get())->users.allUsers.first().name;
    QPointer<ui::ConfirmationDialog> dialog = page->confirmDelete(context, name);
    ASSERT_TRUE(dialog);
    // A full copy is edited and set as a new document, so the dialog sees the change only if it
    // looks the record up again.
    models::AccountConfig changed = **store.get();
    changed.users.allUsers.first().email = QStringLiteral("changed@demo.fr");
    // Copied before the document is moved away on the next line.
    const models::User current = changed.users.allUsers.first();
    store.setValue(std::make_shared<const models::AccountConfig>(std::move(changed)));
    dialog->findChild<QAbstractButton*>()->click();
    processEvents();
    ASSERT_EQ(page->deletedRecords.size(), 1);
    // The record differs from the one at opening in its email, so a dialog that had stored the old
    // record would fail here.
    EXPECT_EQ(page->deletedRecords.first(), current);
    delete dialog;

    EXPECT_FALSE(page->confirmDelete(context, QStringLiteral("Nobody")));
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteTest,
                         testing::Values(DeleteCase{false, QStringLiteral("notifications.success.delete"), false},
                                         DeleteCase{true, QStringLiteral("notifications.error.delete"), true}));

// A split page over the same users.
class TestUsersSplitPage : public ui::SplitPage<models::User>
{
public:
    QString pageId() const override { return QStringLiteral("GroupsPage"); }
    QString title() const override { return QStringLiteral("groups"); }
    QString icon() const override { return QStringLiteral("user_multiple_group"); }
    QList<ui::TableColumn<models::User>> getColumns(const ui::PageContext& context) const override
    {
        // Borrows the columns of the table page and keeps the first, the name. The empty strings
        // stand where the table page takes its names.
        return TestUsersTablePage(QString(), QString()).getColumns(context).mid(0, 1);
    }
    QList<models::User> getData(state::Container& ref) const override
    {
        return TestUsersTablePage(QString(), QString()).getData(ref);
    }
    // The returned subscription belongs to the caller, who gets a call when the document changes.
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override
    {
        return ref.get(accountConfigControllerProvider).listen(std::move(changed));
    }
    ui::SelectionSource getSelectionProvider() const override
    {
        return ui::SelectionSource::of(testUserSelectionProvider);
    }
    // The same name that onSelectedImpl stores in the selection, so a selected key can be matched
    // to its row. The index is ignored, as a key must not depend on the position.
    QString rowKey(const models::User& user, qsizetype) const override { return user.name; }
    std::function<void(const ui::PageContext&, const models::User&)> onSelectedImpl() const override
    {
        return [](const ui::PageContext& c, const models::User& u) {
            c.container().get(testUserSelectionProvider).select(u.name);
        };
    }
    QWidget* getDetailImpl(const ui::PageContext&) const override { return new QLabel(QStringLiteral("detail")); }
};

// A split page shows the users as the document lists them, where the table page sorts them by
// name. Emptying the list must lead to the no-data row, with the delete button still disabled.
TEST_F(TableTest, SplitPageKeepsTheListOrderAndShowsNoDataWhenEmpty)
{
    auto split = std::make_shared<TestUsersSplitPage>();
    QWidget* splitHost = split->getContent(context);
    splitHost->show();
    processEvents();
    auto* view = findView<ui::SplitPageView<models::User>>(splitHost);
    ASSERT_TRUE(view);
    // The same model pointer is read again after the list is emptied, so the view has to update
    // its model and not replace it.
    const auto* model = view->displayModel();
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r)
        shown.append(model->index(r, 0).data().toString());
    EXPECT_EQ(shown, QStringList({"Martin", "Durand", "Petit"}));
    auto* remove = view->footer()->findChild<QAbstractButton*>(QStringLiteral("deleteButton"));
    EXPECT_FALSE(remove->isEnabled());

    auto empty = std::make_shared<models::AccountConfig>(*sampleDocument());
    empty->users.allUsers.clear();
    // No events are processed after this, so the view must take over the new document within the
    // call.
    container.get(accountConfigControllerProvider).setValue(empty);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), getTranslation(QStringLiteral("shared.no_data")));
    EXPECT_FALSE(remove->isEnabled());
    // This window was made here and not through the fixture's show, so the test deletes it itself.
    delete splitHost;
}

} // namespace
} // namespace halix::test
