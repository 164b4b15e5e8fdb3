// Table pages at work: rows applied by key, the detail panel kept for its record, pending
// edits delivered, painted row actions.
#include "TestPages.h"

#include "components/OrvoTextField.h"
#include "components/TableCellDelegate.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/TablePageSortingController.h"
#include "support/ConsoleCapture.h"
#include "support/ManualTimer.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace halix::test {
namespace {

using UsersView = ui::TablePageView<models::User>;

// Counts the resets of a model and of the models it stands on.
struct ResetCounter
{
    // Each connection holds this counter's address, so the counter must stay where it was built.
    // Resets that happened before it was built are not counted, which is why the tests create it
    // once the page is set up.
    explicit ResetCounter(std::initializer_list<QAbstractItemModel*> models)
    {
        for (QAbstractItemModel* model : models)
            QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, [this] { ++resets; });
    }
    int resets = 0;
};

// Replaces the document instead of editing it: the current configuration is copied, the change
// runs on the copy's user list, and the copy is set on the holder. Whoever still has the old
// document keeps seeing the old users. A document must already be loaded, since its pointer is
// dereferenced unchecked.
void setUsers(state::Container& container, const std::function<void(QList<models::User>&)>& change)
{
    auto& holder = container.get(accountConfigControllerProvider);
    auto document = std::make_shared<models::AccountConfig>(**holder.get());
    change(document->users.allUsers);
    holder.setValue(document);
}

// Returns a copy, so the result outlives a later replacement of the document. An unknown name
// throws, which fails the running test instead of handing back an empty user.
models::User userNamed(const QList<models::User>& users, const QString& name)
{
    for (const auto& user : users)
        if (user.name == name)
            return user;
    throw std::runtime_error("no such user");
}

// Starts from a copy of the first user, so the list must not be empty. Fields other than the name,
// first name and internal number stay equal to that user's.
models::User newUser(const QList<models::User>& users, const QString& name, const QString& firstname)
{
    models::User user = users.first();
    user.name = name;
    user.firstname = firstname;
    user.internalNum = QStringLiteral("299");
    return user;
}

class TableRowsTest : public UsersTableTest
{
protected:
    // The names on the highlighted rows, as the table shows them.
    static QStringList highlighted(UsersView* view)
    {
        // Row r of the model is read together with entry r of shownRows(), so both must be in the
        // same order. Looping over the records rather than over rowCount() leaves out the no-data
        // row, which has no record.
        QStringList out;
        const auto* model = view->displayModel();
        const QList<models::User> rows = view->shownRows();
        for (int r = 0; r < rows.size(); ++r)
            if (model->index(r, 0).data(Qt::BackgroundRole).isValid())
                out.append(rows[r].name);
        return out;
    }
};

// One change to the user list, with the names the table must show afterwards from top to bottom.
struct RowCase
{
    const char* name;
    // Gets the copied list in document order, Martin, Durand, Petit, whatever order the table
    // shows.
    std::function<void(QList<models::User>&)> change;
    bool search;      // the name must contain "a"
    bool byFirstName; // sorted by first name, descending; else in the document's order
    QStringList expected;
};

class RowOperationTest : public TableRowsTest, public testing::WithParamInterface<RowCase>
{
};

// Each case changes the document under a page that already has Martin selected. No case removes or
// renames Martin, so the selection, the highlight and the detail panel must come through
// unchanged.
TEST_P(RowOperationTest, RowsChangeInPlaceAndTheSelectionStaysOnItsKey)
{
    auto made = std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users"));
    // Without this the page would sort by name, and the cases that expect the document's order
    // would fail.
    made->defaultSort = false;
    // Column 1 is the first name and false means descending. The last value names the page the
    // sort belongs to; a sort stored under another page's name is not applied.
    if (GetParam().byFirstName)
        container.get(tablePageSortingControllerProvider).set(SortingData{1, false, QStringLiteral("users")});
    UsersView* view = show(made);
    // The leading false leaves the search bar hidden; the text still filters the rows.
    if (GetParam().search)
        container.get(tablePageSearchControllerProvider).set(SearchData{false, QStringLiteral("a"), {"Name"}});
    container.get(testUserSelectionProvider).select(QStringLiteral("Martin"));
    processEvents();
    // The panel is noted and the counter built after the selection has settled, so what follows is
    // caused by the change alone.
    QWidget* detail = view->detailPanel();
    // Display, proxy and row model are watched together, because a reset in a lower one would also
    // mean the rows were rebuilt rather than changed in place.
    ResetCounter counter({view->displayModel(), view->proxyModel(), view->rowModel()});

    setUsers(container, GetParam().change);
    processEvents();

    // In Qt a model reset makes the attached views drop their current item and selection, so the
    // change has to arrive as row inserts, removals, moves or data changes.
    EXPECT_EQ(counter.resets, 0);
    EXPECT_EQ(names(view), GetParam().expected);
    EXPECT_EQ(container.get(testUserSelectionProvider).get(), std::optional(QStringLiteral("Martin")));
    EXPECT_EQ(highlighted(view), QStringList{"Martin"});
    EXPECT_EQ(view->detailPanel(), detail); // built once for its key
}

// The sample first names are Alice for Martin, Bruno for Durand and Chloé for Petit. With the
// descending sort, insert_sorted compares Chloé, Bruno, Bea, Alice and so puts Bernard third. In
// change_moves_when_sorted Petit becomes Aaron and drops below Alice to the last row. The search
// for "a" in the name keeps Martin and Durand, drops Petit and Leroy, and takes Petit in once it
// is renamed Pascal. A rename also changes the row's key, so those two cases replace one key with
// another.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowOperationTest,
    testing::Values(RowCase{"insert_first",
                            [](auto& users) { users.prepend(newUser(users, "Bernard", "Zoé")); },
                            false,
                            false,
                            {"Bernard", "Martin", "Durand", "Petit"}},
                    RowCase{"insert_sorted",
                            [](auto& users) { users.append(newUser(users, "Bernard", "Bea")); },
                            false,
                            true,
                            {"Petit", "Durand", "Bernard", "Martin"}},
                    RowCase{"insert_searched_kept",
                            [](auto& users) { users.append(newUser(users, "Bernard", "Bea")); },
                            true,
                            false,
                            {"Martin", "Durand", "Bernard"}},
                    RowCase{"insert_searched_out",
                            [](auto& users) { users.insert(1, newUser(users, "Leroy", "Bea")); },
                            true,
                            true,
                            {"Durand", "Martin"}},
                    RowCase{"remove", [](auto& users) { users.removeAt(1); }, false, false, {"Martin", "Petit"}},
                    RowCase{"remove_sorted_searched", [](auto& users) { users.removeAt(1); }, true, true, {"Martin"}},
                    RowCase{"change_moves_when_sorted",
                            [](auto& users) { users[2].firstname = QStringLiteral("Aaron"); },
                            false,
                            true,
                            {"Durand", "Martin", "Petit"}},
                    RowCase{"change_selected_row",
                            [](auto& users) { users[0].firstname = QStringLiteral("Zélie"); },
                            false,
                            true,
                            {"Martin", "Petit", "Durand"}},
                    RowCase{"change_leaves_search",
                            [](auto& users) { users[1].name = QStringLiteral("Duroc"); },
                            true,
                            false,
                            {"Martin"}},
                    RowCase{"change_enters_search",
                            [](auto& users) { users[2].name = QStringLiteral("Pascal"); },
                            true,
                            true,
                            {"Pascal", "Durand", "Martin"}},
                    RowCase{"reorder_document",
                            [](auto& users) { std::reverse(users.begin(), users.end()); },
                            false,
                            false,
                            {"Petit", "Durand", "Martin"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes from three rows to the single no-data row and back. No events are processed between the
// steps, so the rows must follow the document within the setUsers call itself.
TEST_F(TableRowsTest, RemovingEveryRowShowsTheNoDataRowAndRowsComeBackWithoutAReset)
{
    UsersView* view = show(std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users")));
    ResetCounter counter({view->displayModel()});
    // A copy taken before the list is cleared; it is what brings the same records back.
    const QList<models::User> all = (*container.get(accountConfigControllerProvider).get())->users.allUsers;
    setUsers(container, [](auto& users) { users.clear(); });
    ASSERT_EQ(view->displayModel()->rowCount(), 1);
    EXPECT_TRUE(view->displayModel()->isNoDataRow(0));
    setUsers(container, [&](auto& users) { users = all; });
    EXPECT_EQ(names(view), QStringList({"Durand", "Martin", "Petit"}));
    // Three rows, not four: the no-data row must go when records return.
    EXPECT_EQ(view->displayModel()->rowCount(), 3);
    EXPECT_EQ(counter.resets, 0);
}

TEST_F(TableRowsTest, ASelectionWhoseRecordIsGoneSelectsNothingAndDisablesDelete)
{
    UsersView* view = show(std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users")));
    container.get(testUserSelectionProvider).select(QStringLiteral("Durand"));
    EXPECT_TRUE(view->deleteButton()->isEnabled());
    // Index 1 is Durand in the document, although the table, sorted by name, shows that user in
    // row 0.
    setUsers(container, [](auto& users) { users.removeAt(1); });
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    EXPECT_TRUE(highlighted(view).isEmpty());
    // The label belongs to the detail built for a selected user, so its absence shows that the
    // panel no longer displays the removed record.
    EXPECT_FALSE(view->detailPanel()->findChild<QLabel*>());
}

// Reads real pixels, because a model that answers with the right background colour does not prove
// that the delegate paints it.
TEST_F(TableRowsTest, TheSelectedRowIsPaintedInTheHighlightColour)
{
    UsersView* view = show(std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users")));
    container.get(testUserSelectionProvider).select(QStringLiteral("Martin"));
    processEvents();
    const QImage frame = view->table()->viewport()->grab().toImage();
    // An empty spot at the end of the first column, in the selected row and in the row above.
    const QRect martin = view->table()->visualRect(view->displayModel()->index(1, 0));
    const QRect durand = view->table()->visualRect(view->displayModel()->index(0, 0));
    // Cell rectangles are in logical pixels and the grabbed image in device pixels. At a ratio of
    // 2 the point (96, 6) is read at (192, 12).
    const qreal ratio = frame.devicePixelRatio();
    const auto at = [&](const QRect& cell) {
        return frame.pixelColor(QPoint(cell.right() - 4, cell.top() + 6) * ratio).rgb();
    };
    EXPECT_EQ(at(martin), ui::selectedRowColor().rgb());
    // The neighbouring row must differ; otherwise a table filled with the highlight colour
    // throughout would pass.
    EXPECT_NE(at(durand), ui::selectedRowColor().rgb());
}

// The actions have no widgets of their own, so the click goes to the table's viewport at the place
// where the second action of Martin's row is painted. The first click must run the action without
// selecting; the second, beside the actions, must select.
TEST_F(TableRowsTest, APaintedRowActionRunsForItsRowWithoutSelectingIt)
{
    UsersView* view =
        show(std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users"), 0, 2));
    ASSERT_EQ(view->displayModel()->columnCount(), 4);               // three columns and the actions
    EXPECT_TRUE(view->findChildren<QAbstractButton*>().size() < 10); // no widget per row
    // Row 1 is Martin in the sort by name, and column 3 is the actions column after the three data
    // columns.
    const QRect cell = view->table()->visualRect(view->displayModel()->index(1, 3));
    // The boxes come from the same delegate class that handles the cell, so the test does not
    // repeat its layout numbers.
    const QList<QRect> boxes = ui::TableCellDelegate::actionRects(cell, 2);
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, boxes[1].center());
    processEvents();
    // The entry is the record's name and the index of the action, counted from 0, so the second
    // box gives 1.
    EXPECT_EQ(page->tappedActions, QStringList{"Martin:1"});
    EXPECT_FALSE(container.get(testUserSelectionProvider).get()); // the tap was the action's
    // Twenty pixels left of the actions cell lies in the third data column of the same row.
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, QPoint(cell.left() - 20, cell.center().y()));
    processEvents();
    EXPECT_EQ(container.get(testUserSelectionProvider).get(), std::optional(QStringLiteral("Martin")));
}

// Six extra columns and two actions need more than the 500 pixel window offers, so the table has
// to keep its minimum width and scroll. At 3000 pixels everything fits and the scroll range must
// return to 0.
TEST_F(TableRowsTest, ANarrowTableScrollsToItsMinimumWidth)
{
    UsersView* view =
        show(std::make_shared<TestUsersTablePage>(QStringLiteral("UsersPage"), QStringLiteral("users"), 6, 2));
    host->resize(500, 800);
    processEvents();
    const int minimum = view->table()->minimumContentWidth();
    // The page computes a fractional width and the table keeps whole pixels. Rounding up keeps the
    // content from being narrower than the computed minimum: 562.8 becomes 563.
    EXPECT_EQ(minimum, int(std::ceil(view->minimumWidth())));
    EXPECT_GE(view->table()->horizontalHeader()->length(), minimum);
    EXPECT_GT(view->table()->horizontalScrollBar()->maximum(), 0);
    host->resize(3000, 800);
    processEvents();
    EXPECT_EQ(view->table()->horizontalScrollBar()->maximum(), 0);
}

// The minimum width is (sum of the column widths + 48 per row action) x 1.05, as the page
// computes it and as the table keeps it when narrowed.
struct MinimumWidthCase
{
    // The number of entries is also the number of columns the page shows.
    QList<double> widths;
    int actions;
    double expected;
};

// A users page cut to a given number of columns with given widths, so that the minimum width can
// be worked out by hand.
class WidthsUsersPage : public TestUsersTablePage
{
public:
    // The base is built before m_widths, so its arguments are read from the case. Asking for as
    // many extra columns as there are widths makes sure the base has enough of them to cut from.
    explicit WidthsUsersPage(const MinimumWidthCase& c)
        : TestUsersTablePage(QStringLiteral("UsersPage"), QStringLiteral("users"), int(c.widths.size()), c.actions),
          m_widths(c.widths)
    {}
    QList<ui::TableColumn<models::User>> getColumns(const ui::PageContext& context) const override
    {
        // Four widths give three base columns and four extra ones; the first four are kept. The
        // loop below then has one width for each remaining column.
        QList<ui::TableColumn<models::User>> columns = TestUsersTablePage::getColumns(context).mid(0, m_widths.size());
        for (qsizetype i = 0; i < columns.size(); ++i)
            columns[i].width = m_widths[i];
        return columns;
    }

private:
    // A copy, so the page does not depend on how long the case lives.
    QList<double> m_widths;
};

TEST_F(TableRowsTest, TheMinimumWidthIsTheColumnsAndActionsWidenedByAFifth)
{
    // The factor adds a twentieth to the sum. One column of 250 and one action make 250 + 48 =
    // 298, and 298 x 1.05 = 312.9. Without actions 440 becomes 462.
    const MinimumWidthCase cases[] = {
        {{100, 170, 170}, 2, 562.8}, // (440 + 96) x 1.05
        {{100, 170, 170}, 0, 462.0},
        {{250}, 1, 312.9},
        {{120, 120, 120, 120}, 3, 655.2},
    };
    for (const MinimumWidthCase& c : cases) {
        // The free function is checked first and the page after it, so a failure shows whether the
        // formula or its use in the page is wrong.
        EXPECT_NEAR(ui::minimumTableWidth(c.widths, c.actions), c.expected, 1e-9);
        // The window of the previous case goes before the next one is shown. The exchange clears
        // host before the delete runs, so the member never points to a deleted window; in the
        // first round a null host makes the delete do nothing.
        delete std::exchange(host, nullptr);
        UsersView* view = show(std::make_shared<WidthsUsersPage>(c));
        // 300 is below the smallest expected minimum, 312.9, so a scroll range is due in all four
        // cases.
        host->resize(300, 800);
        processEvents();
        EXPECT_NEAR(view->minimumWidth(), c.expected, 1e-9) << c.widths.size() << " columns, " << c.actions;
        EXPECT_EQ(view->table()->minimumContentWidth(), int(std::ceil(c.expected)));
        EXPECT_GT(view->table()->horizontalScrollBar()->maximum(), 0) << "a narrower table scrolls";
    }
}

// The users page whose third column has a fixed width, with two row actions.
class FixedNumberUsersPage : public TestUsersTablePage
{
public:
    FixedNumberUsersPage() : TestUsersTablePage(QStringLiteral("UsersPage"), QStringLiteral("users"), 0, 2) {}
    QList<ui::TableColumn<models::User>> getColumns(const ui::PageContext& context) const override
    {
        QList<ui::TableColumn<models::User>> columns = TestUsersTablePage::getColumns(context);
        // Overrides the width of the third column and leaves the first two as the base page made
        // them.
        columns[2].width = 200;
        return columns;
    }
};

// The fixed column and the actions keep their size at each window width, and the first two columns
// divide what is left.
TEST_F(TableRowsTest, AutomaticColumnsShareTheRoomTheFixedColumnAndTheActionsLeave)
{
    UsersView* view = show(std::make_shared<FixedNumberUsersPage>());
    QHeaderView* header = view->table()->horizontalHeader();
    // Growing first and then shrinking below the starting width checks that the sizes are worked
    // out again in both directions.
    for (int width : {1200, 2000, 700}) {
        host->resize(width, 800);
        processEvents();
        // Below the minimum the columns fill the minimum and the table scrolls; above it they fill
        // the viewport.
        const int room = std::max(view->table()->viewport()->width(), view->table()->minimumContentWidth());
        EXPECT_EQ(header->sectionSize(2), 200) << width;
        EXPECT_EQ(header->sectionSize(3), ui::TableCellDelegate::actionsWidth(2)) << width;
        // An odd remainder cannot be halved: 601 pixels give 301 and 300, hence the tolerance of
        // one. The total below has none, so no pixel may be lost or added.
        EXPECT_LE(std::abs(header->sectionSize(0) - header->sectionSize(1)), 1) << width;
        EXPECT_EQ(header->length(), room) << width;
    }
}

// The users page with one more column whose painted cells are counted.
class CountingUsersPage : public TestUsersTablePage
{
public:
    CountingUsersPage() : TestUsersTablePage(QStringLiteral("UsersPage"), QStringLiteral("users"), 0, 1) {}
    QList<ui::TableColumn<models::User>> getColumns(const ui::PageContext& context) const override
    {
        QList<ui::TableColumn<models::User>> columns = TestUsersTablePage::getColumns(context);
        ui::TableColumn<models::User> painted;
        painted.label = QStringLiteral("Email");
        // The value is separate from the painter, so that sorting and searching can read a row
        // without building its cell.
        painted.valueGetter = [](const models::User& u) { return ui::TableValue(u.email); };
        // The painter keeps a pointer to this page, so the page must live as long as its columns
        // are in use.
        painted.cellPainter = [this](const models::User& u) {
            ++paints;
            return ui::TableCell{u.email};
        };
        columns.append(painted);
        return columns;
    }
    // Mutable because getColumns is const, and the painter it creates therefore sees the page as
    // const.
    mutable int paints = 0;
};

// With 2000 records the painter must run for about a screenful, while sorting and searching still
// reach records that were never painted. The count is never set back, so the limit of 100 covers
// the first display, the sort and the search together.
TEST_F(TableRowsTest, ALongListPaintsOnlyTheRowsShownWhileSortAndSearchSeeEveryRow)
{
    setUsers(container, [](auto& users) {
        // A copy: the list it comes from is cleared on the next line.
        const models::User first = users.first();
        users.clear();
        for (int i = 0; i < 2000; ++i) {
            models::User user = first;
            // Padding to four digits makes the order of the texts equal the order of the numbers;
            // without it "User 999" would sort after "User 1000".
            user.name = QStringLiteral("User %1").arg(i, 4, 10, QLatin1Char('0'));
            user.email = QStringLiteral("u%1@site.test").arg(i);
            users.append(user);
        }
    });
    auto made = std::make_shared<CountingUsersPage>();
    UsersView* view = show(made);
    // Grabbing the viewport forces a paint now, so the count is meaningful without waiting for the
    // window system.
    view->table()->viewport()->grab();
    // Column 3 is the added email column, and the row's single action follows in column 4.
    const QModelIndex top = view->displayModel()->index(0, 3);
    EXPECT_EQ(top.data().toString(), QStringLiteral("u0@site.test"));
    EXPECT_GT(made->paints, 0);
    EXPECT_LT(made->paints, 100);
    const QVariant actions = view->displayModel()->index(0, 4).data(ui::TableCellDelegate::kActionsRole);
    EXPECT_EQ(actions.value<QList<ui::RowAction>>().size(), 1);

    // Descending by name puts the last record, User 1999, on top, far outside the rows painted so
    // far.
    container.get(tablePageSortingControllerProvider).set(SortingData{0, false, QStringLiteral("users")});
    EXPECT_EQ(names(view).first(), QStringLiteral("User 1999"));
    container.get(tablePageSearchControllerProvider).set(SearchData{false, QStringLiteral("u1234@"), {"Email"}});
    EXPECT_EQ(names(view), QStringList{"User 1234"});
    // An empty search brings back all the rows; the descending sort stays in force.
    container.get(tablePageSearchControllerProvider).set(SearchData{});
    view->table()->viewport()->grab();
    EXPECT_LT(made->paints, 100);

    // An edit of a shown record paints that row again; the other rows keep their cells.
    const int before = made->paints;
    // Index 1999 in the document is row 0 of the table under the descending sort, so the edited
    // record is one that is shown.
    setUsers(container, [](auto& users) { users[1999].email = QStringLiteral("changed@site.test"); });
    processEvents();
    EXPECT_EQ(view->displayModel()->index(0, 3).data().toString(), QStringLiteral("changed@site.test"));
    view->table()->viewport()->grab();
    EXPECT_LE(made->paints, before + 2); // the old and the new record, compared
}

// A title read from a holder of its own, as a catalogue would be.
class TestTitle : public state::Holder<QString>
{
};
inline const state::Provider<TestTitle> testTitleProvider{.name = "testTitle", .keepAlive = true};

// The users page with a column that reads the title holder besides the row.
class TitledUsersPage : public TestUsersTablePage
{
public:
    TitledUsersPage() : TestUsersTablePage(QStringLiteral("UsersPage"), QStringLiteral("users")) {}
    QList<ui::TableColumn<models::User>> getColumns(const ui::PageContext& context) const override
    {
        QList<ui::TableColumn<models::User>> columns = TestUsersTablePage::getColumns(context);
        // The getter runs long after this call has returned, so it captures the container pointer
        // and not the context reference.
        state::Container* ref = context.ref;
        // The getter reads something that is not in the record, so a comparison of records cannot
        // notice when it changes. Naming the provider in reading() tells the table what else the
        // column depends on.
        columns.append(ui::TableColumn<models::User>::Text(
                           [ref](const models::User& u) { return ref->get(testTitleProvider).get() + u.name; },
                           QStringLiteral("Titled"))
                           .reading(testTitleProvider));
        return columns;
    }
};

// The title changes while the users stay as they are. The added column must show the new title,
// the name column must keep its text, and neither lower model may reset.
TEST_F(TableRowsTest, ACellThatReadsAHolderFollowsItWhileItsRecordStaysTheSame)
{
    container.get(testTitleProvider).set(QStringLiteral("Mr "));
    UsersView* view = show(std::make_shared<TitledUsersPage>());
    ResetCounter counter{view->rowModel(), view->proxyModel()};
    auto titledColumn = [&](int row) { return view->displayModel()->index(row, 3).data().toString(); };
    // Taken from the table, so the expectations hold whichever user the sort puts first.
    const QString first = names(view).first();
    ASSERT_EQ(titledColumn(0), QStringLiteral("Mr ") + first);
    const QString name = view->displayModel()->index(0, 0).data().toString();

    container.get(testTitleProvider).set(QStringLiteral("Dr "));
    processEvents();
    EXPECT_EQ(titledColumn(0), QStringLiteral("Dr ") + first);
    EXPECT_EQ(view->displayModel()->index(0, 0).data().toString(), name);
    EXPECT_EQ(counter.resets, 0);
    // The search reads the new values too.
    container.get(tablePageSearchControllerProvider)
        .set(SearchData{false, QStringLiteral("dr ") + first.toLower(), {"Titled"}});
    EXPECT_EQ(names(view), QStringList{first});
    // The old title must no longer match: a hit here would mean the search still used values from
    // before the change.
    container.get(tablePageSearchControllerProvider).set(SearchData{false, QStringLiteral("mr "), {"Titled"}});
    EXPECT_TRUE(names(view).isEmpty());
}

// The selected user's first name in a field; each report writes to the user it was typed for,
// as that user is when the report fires.
class FirstNameDetail : public QWidget
{
    Q_OBJECT

public:
    // Data goes both ways: a report from the field writes a new document, and each new document
    // puts the current first name back into the field.
    FirstNameDetail(state::Container& ref, QString key) : m_ref(ref), m_key(std::move(key))
    {
        field = ui::OrvoTextField::Standard(current().firstname, QStringLiteral("shared.search"), {}, this);
        // The lambda uses its own copy of the key and the container, not members of the panel. Qt
        // deletes child widgets in the QWidget destructor, after the members of this class are
        // gone, so a report sent at that moment could not read m_key.
        connect(field, &ui::OrvoTextField::changed, this, [&ref, key = m_key](const QString& text) {
            setUsers(ref, [&](auto& users) {
                // The user is looked up when the report fires, so changes made to the other fields
                // since the typing are kept. If the name is gone, nobody is changed.
                for (auto& user : users)
                    if (user.name == key)
                        user.firstname = text;
            });
        });
        m_document = ref.get(accountConfigControllerProvider).listen([this] { field->setValue(current().firstname); });
    }

    // Throws through userNamed when the document no longer has the user.
    models::User current() const
    {
        return userNamed((*m_ref.get(accountConfigControllerProvider).get())->users.allUsers, m_key);
    }

    ui::OrvoTextField* field;

private:
    state::Container& m_ref;
    // The name of the user the panel was built for; it does not follow a later selection.
    QString m_key;
    state::Subscription m_document;
};

class EditingUsersPage : public TestUsersTablePage
{
public:
    EditingUsersPage() : TestUsersTablePage(QStringLiteral("UsersPage"), QStringLiteral("users")) {}
    QWidget* getDetailImpl(const ui::PageContext& context) const override
    {
        const auto key = context.container().get(testUserSelectionProvider).get();
        // Without a selection an empty widget is returned, not null.
        return key ? new FirstNameDetail(context.container(), *key) : new QWidget;
    }
};

class DetailTest : public TableRowsTest
{
protected:
    // Selects the user, waits for the detail panel, and types at the end of the first name,
    // leaving the report pending. Returns null if the panel is missing; gtest's fatal assertions
    // need a void function, so callers must check the result.
    FirstNameDetail* typeInDetail(UsersView* view, const QString& name, const QString& typed)
    {
        container.get(testUserSelectionProvider).select(name);
        processEvents();
        auto* detail = findView<FirstNameDetail>(view->detailPanel());
        EXPECT_TRUE(detail);
        if (!detail)
            return nullptr;
        // The report stays pending however slow the machine: its quiet period never ends.
        ManualTimer::install(*detail->field);
        // Keyboard focus needs an active window, so the activation comes before setFocus.
        QApplication::setActiveWindow(host);
        detail->field->lineEdit()->setFocus();
        // Moves the cursor to the end without selecting, so that typing "ne" after "Alice" gives
        // "Alicene" and does not replace the name.
        detail->field->lineEdit()->end(false);
        QTest::keyClicks(detail->field->lineEdit(), typed);
        EXPECT_TRUE(detail->field->hasPendingReport());
        return detail;
    }
    // Reads the document and not the field, which is how the tests tell a delivered edit from one
    // still pending.
    QString firstnameOf(const QString& name)
    {
        return userNamed((*container.get(accountConfigControllerProvider).get())->users.allUsers, name).firstname;
    }
};

// Another field of the record changes while text is pending. The panel's listener then sets the
// field to the stored "Alice", and the text being typed must survive that.
TEST_F(DetailTest, AnEditOfTheRecordKeepsThePanelAndTheFocusedPendingText)
{
    UsersView* view = show(std::make_shared<EditingUsersPage>());
    FirstNameDetail* detail = typeInDetail(view, QStringLiteral("Martin"), QStringLiteral("ne"));
    ASSERT_TRUE(detail);
    QWidget* panel = view->detailPanel();

    setUsers(container, [](auto& users) { users[0].email = QStringLiteral("alice@elsewhere.test"); });
    processEvents();

    EXPECT_EQ(view->detailPanel(), panel);
    EXPECT_EQ(findView<FirstNameDetail>(panel), detail);
    EXPECT_EQ(detail->field->text(), QStringLiteral("Alicene"));
    EXPECT_TRUE(detail->field->hasPendingReport());
    // The stored name is unchanged, so the pending text was neither lost nor delivered early.
    EXPECT_EQ(firstnameOf(QStringLiteral("Martin")), QStringLiteral("Alice"));
}

// The click changes the selection before the report has fired. The text must reach Martin, for
// whom it was typed, and leave Durand, who is selected by then, as before.
TEST_F(DetailTest, SelectingAnotherRowDeliversThePendingEditToTheRecordItWasTypedFor)
{
    UsersView* view = show(std::make_shared<EditingUsersPage>());
    ASSERT_TRUE(typeInDetail(view, QStringLiteral("Martin"), QStringLiteral("ne")));

    const QRect durand = view->table()->visualRect(view->displayModel()->index(0, 0));
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, durand.center());
    processEvents();

    EXPECT_EQ(firstnameOf(QStringLiteral("Martin")), QStringLiteral("Alicene"));
    EXPECT_EQ(firstnameOf(QStringLiteral("Durand")), QStringLiteral("Bruno"));
    auto* shown = findView<FirstNameDetail>(view->detailPanel());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->field->text(), QStringLiteral("Bruno"));
}

TEST_F(DetailTest, ClosingThePageDeliversThePendingEdit)
{
    UsersView* view = show(std::make_shared<EditingUsersPage>());
    ASSERT_TRUE(typeInDetail(view, QStringLiteral("Petit"), QStringLiteral("!")));
    delete host;
    // Cleared so that the member does not keep pointing to the deleted window.
    host = nullptr;
    EXPECT_EQ(firstnameOf(QStringLiteral("Petit")), QStringLiteral("Chloé!"));
}

// The opposite rule to the detail field: the search state is shared between pages, so a late
// report from a closing page would filter the page that follows.
TEST_F(DetailTest, ClosingThePageLeavesASearchTextStillWaitingUndelivered)
{
    UsersView* view = show(std::make_shared<EditingUsersPage>());
    // The reference is used again after the window is deleted; the holder belongs to the
    // container, not to the page.
    auto& search = container.get(tablePageSearchControllerProvider);
    search.set(SearchData{true, QString(), {"Name"}});
    processEvents();
    auto* field = view->searchBar()->findChild<ui::OrvoFieldBase*>(QStringLiteral("searchField"));
    ASSERT_TRUE(field);
    // Installed before the typing, so the quiet period cannot run out and deliver "mar" by itself.
    ManualTimer::install(*field);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("mar"));
    ASSERT_TRUE(field->hasPendingReport());
    delete host; // the search state is the next page's by now
    host = nullptr;
    EXPECT_EQ(search.get().search, QString());
}

} // namespace
} // namespace halix::test

#include "TableRowsTest.moc"
