// The keyed row model: a new list is applied as removals, moves, insertions and changes, and
// every index kept on a row still points at the row of the same key afterwards.
#include "pages/abstract/TableRowModel.h"
#include "components/TableCellDelegate.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

// The tests drive a ui::TableRowModel through setRows and read the outcome back from its indexes,
// its signals and the rows it holds. Rows come in two kinds: rowsOf fills values and cells up
// front, while lazyRows leaves them to a CountingSource, which logs each value and each painting
// asked of it, so a test can check what was computed and in which order. A model fed lazy rows
// takes a new list in two calls, setRows and then rebindTo, before its rows are read again. The
// last tests sort equal values through ui::TableProxyModel and compare ui::TableValue objects
// directly.
QList<ui::TableRow> rowsOf(const QStringList& keys, const QString& suffix = {})
{
    QList<ui::TableRow> rows;
    for (const QString& key : keys) {
        ui::TableRow row;
        row.key = key;
        row.values() = {ui::TableValue(key + suffix)};
        row.cells() = {ui::TableCell{key + suffix}};
        rows.append(row);
    }
    return rows;
}

// Reads the display text of column 0, which equals the row's key only for rows that rowsOf made
// with an empty suffix.
QStringList keysOf(const ui::TableRowModel& model)
{
    QStringList keys;
    for (int r = 0; r < model.rowCount(); ++r)
        keys.append(model.index(r, 0).data().toString());
    return keys;
}

struct DiffCase
{
    const char* name;
    QStringList before;
    QStringList after;
};

class TableRowModelTest : public testing::TestWithParam<DiffCase>
{
};

// Persistent indexes taken on the first list are checked after the second one. An index whose key
// is gone must be invalid, and one whose key remains must be valid and show that key, wherever its
// row went.
TEST_P(TableRowModelTest, AppliesTheNewListWithoutAResetAndKeepsIndexesOnTheirKeys)
{
    ui::TableRowModel model;
    model.setColumns({"Key"}, {false}, false);
    model.setRows(rowsOf(GetParam().before));
    QList<QPersistentModelIndex> kept;
    for (int r = 0; r < model.rowCount(); ++r)
        kept.append(model.index(r, 0));
    // Copied as plain strings now, because the persistent indexes move or become invalid with the
    // next list and could no longer tell which key they started on.
    const QStringList keptKeys = keysOf(model);
    // Created after the first setRows, so only the change from the first list to the second is
    // counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);

    model.setRows(rowsOf(GetParam().after));

    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(keysOf(model), GetParam().after);
    for (int i = 0; i < kept.size(); ++i) {
        // In remove_runs the indexes of a, c and d must be invalid, while those of b and e live on
        // at rows 0 and 1.
        if (!GetParam().after.contains(keptKeys[i])) {
            EXPECT_FALSE(kept[i].isValid()) << keptKeys[i].toStdString();
            continue;
        }
        ASSERT_TRUE(kept[i].isValid()) << keptKeys[i].toStdString();
        EXPECT_EQ(kept[i].data().toString(), keptKeys[i]);
    }
}

// In move_insert_remove, a and c go, d moves ahead of b, and x and y come in. In repeated_keys,
// both old a rows must keep a valid index though the new list holds three; which of the three each
// lands on is not checked. The names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TableRowModelTest,
                         testing::Values(DiffCase{"insert_between", {"a", "c"}, {"a", "b", "c", "d"}},
                                         DiffCase{"remove_runs", {"a", "b", "c", "d", "e"}, {"b", "e"}},
                                         DiffCase{"reverse", {"a", "b", "c"}, {"c", "b", "a"}},
                                         DiffCase{"move_insert_remove", {"a", "b", "c", "d"}, {"d", "x", "b", "y"}},
                                         DiffCase{"all_new", {"a", "b"}, {"c", "d"}},
                                         DiffCase{"from_empty", {}, {"a", "b"}}, DiffCase{"to_empty", {"a", "b"}, {}},
                                         DiffCase{"repeated_keys", {"a", "a", "b"}, {"b", "a", "a", "a"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row's values, cells and actions are shared by its copies until one of them changes; a row
// given none holds none, and reading them makes none.
TEST(TableRowParts, CopiesShareUntilOneChangesAndReadingMakesNothing)
{
    ui::TableRow row;
    row.cells() = {ui::TableCell{QStringLiteral("a")}};
    const ui::TableRow copy = row;
    EXPECT_TRUE(copy.sharesPartsWith(row));
    ui::TableRow changed = row;
    // Writing through the non-const accessor gives this row its own parts; copy and row still read
    // "a" below.
    changed.cells()[0].text = QStringLiteral("b");
    EXPECT_FALSE(changed.sharesPartsWith(row));
    EXPECT_EQ(copy.cells().value(0).text, QStringLiteral("a"));
    EXPECT_EQ(row.cells().value(0).text, QStringLiteral("a"));
    // Drops the cells of this row alone: row keeps its one cell.
    changed.dropPainted();
    EXPECT_TRUE(changed.cells().isEmpty());
    EXPECT_EQ(row.cells().size(), 1);

    const ui::TableRow empty;
    EXPECT_TRUE(empty.values().isEmpty() && empty.cells().isEmpty() && empty.actions().isEmpty());
    EXPECT_FALSE(empty.value(0));
    EXPECT_TRUE(empty.sharesPartsWith(ui::TableRow())); // neither holds any
}

// setRows returns the row numbers whose content differs and emits dataChanged for them, so an
// unchanged row costs no repaint. The selection is held as a key, not as a row number.
TEST(TableRowModelChanges, OnlyChangedRowsAreReportedAndTheSelectionFollowsItsKey)
{
    ui::TableRowModel model;
    model.setColumns({"Key"}, {false}, false);
    model.setRows(rowsOf({"a", "b", "c"}));
    model.setSelectedKey(QStringLiteral("c"));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    QList<ui::TableRow> next = rowsOf({"a", "b", "c"});
    next[1].cells()[0].text = QStringLiteral("b edited");
    EXPECT_EQ(model.setRows(next), QList<int>{1});
    ASSERT_EQ(changes.count(), 1);
    // The first argument of dataChanged is the top left index of the changed range.
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 1);

    // The selected c goes from row 2 to row 0 as b is dropped. Only the highlighted row gives a
    // background, so row 0 must have one and row 1 none.
    model.setRows(rowsOf({"c", "a"}));
    EXPECT_TRUE(model.index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.index(1, 0).data(Qt::BackgroundRole).isValid());
}

// Rows whose value in the first column is given by `values` and whose cells read
// "<name>:<column>", counting what it computes.
class CountingSource : public ui::RowSource
{
public:
    CountingSource(QStringList names, QStringList values, QList<ui::RowAction> actions = {})
        : names(std::move(names)), values(std::move(values)), rowActions(std::move(actions))
    {}
    int columnCount() const override { return 2; }
    std::optional<ui::TableValue> value(qsizetype record, int column) const override
    {
        // Logged before the column is looked at, so a request for column 1 is recorded as "b@1"
        // even though it yields no value.
        computed.append(QStringLiteral("%1@%2").arg(names[record]).arg(column));
        if (column != 0)
            return std::nullopt;
        return ui::TableValue(values[record]);
    }
    // The callback for reading the row's values is left unnamed and unused, so painting adds
    // nothing to computed by itself.
    QList<ui::TableCell> cells(qsizetype record,
                               const std::function<const std::optional<ui::TableValue>&(int)>&) const override
    {
        painted.append(names[record]);
        return {ui::TableCell{names[record] + QStringLiteral(":0")},
                ui::TableCell{names[record] + QStringLiteral(":1")}};
    }
    QList<ui::RowAction> actions(qsizetype) const override { return rowActions; }

    QStringList names;
    QStringList values;
    QList<ui::RowAction> rowActions;
    // Both logs are mutable because the overrides are const and the rows hold the source as a
    // pointer to const.
    mutable QStringList computed;
    mutable QStringList painted;
};

// One row per name of `source`, keyed by the name, everything left to compute.
QList<ui::TableRow> lazyRows(const std::shared_ptr<const CountingSource>& source)
{
    QList<ui::TableRow> rows;
    for (qsizetype i = 0; i < source->names.size(); ++i) {
        ui::TableRow row;
        row.key = source->names[i];
        row.source = source;
        // The row's place in the source, handed back to value() and cells(). It is separate from
        // the row's place in the model, and the two can drift apart when lists change.
        row.record = i;
        row.painted = false;
        // One bit for each of the two columns whose value is still to be computed.
        row.pendingValues = 0b11;
        rows.append(row);
    }
    return rows;
}

class LazyRowsTest : public testing::Test
{
protected:
    void SetUp() override { model.setColumns({"Name", "Other"}, {false, false}, true); }
    QString shown(int row, int column, int role = Qt::DisplayRole)
    {
        return model.index(row, column).data(role).toString();
    }

    ui::TableRowModel model;
};

TEST_F(LazyRowsTest, OnlyTheRowsAndColumnsAskedForAreComputedAndEachOnce)
{
    auto source = std::make_shared<CountingSource>(QStringList{"a", "b", "c", "d"}, QStringList{"3", "1", "4", "1"});
    model.setRows(lazyRows(source));
    EXPECT_TRUE(source->computed.isEmpty());

    // Sorting reads the values of its column; the highlight reads the keys.
    EXPECT_LT(model.compareRows(1, 0, 0), 0);
    EXPECT_EQ(model.compareRows(1, 3, 0), 0);
    EXPECT_EQ(model.compareRows(1, 3, 1), 0); // no value in this column
    EXPECT_EQ(shown(2, 0, ui::TableModelBase::kTextRole), QStringLiteral("4"));
    model.setSelectedKey(QStringLiteral("c"));
    EXPECT_TRUE(model.index(2, 0).data(Qt::BackgroundRole).isValid());
    // The log follows the calls above. The first comparison reads b and a ("1" before "3"), the
    // second only d because b is already known, the third asks both for column 1, and the text
    // role reads c. Selecting c adds nothing, since it needs the key alone.
    EXPECT_EQ(source->computed, QStringList({"b@0", "a@0", "d@0", "b@1", "d@1", "c@0"}));
    EXPECT_TRUE(source->painted.isEmpty());

    // Asking for one cell paints the whole row, so column 0 on the next line comes from the same
    // painting and c is logged once.
    EXPECT_EQ(shown(2, 1), QStringLiteral("c:1"));
    EXPECT_EQ(shown(2, 0), QStringLiteral("c:0"));
    EXPECT_EQ(model.row(3).cells().value(0).text, QStringLiteral("d:0"));
    EXPECT_EQ(model.row(3).values().value(0), ui::TableValue(QStringLiteral("1")));
    EXPECT_EQ(source->painted, QStringList({"c", "d"}));
}

// Painting a row later must fill only the cells that were not set by hand: column 1 keeps "live"
// while column 0 gets "b:0", from a single painting.
TEST_F(LazyRowsTest, ACellSetOnARowNotYetPaintedSurvivesItsPainting)
{
    auto source = std::make_shared<CountingSource>(QStringList{"a", "b"}, QStringList{"1", "2"});
    model.setRows(lazyRows(source));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setCell(1, 1, ui::TableCell{QStringLiteral("live")});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(shown(1, 1), QStringLiteral("live"));
    EXPECT_EQ(shown(1, 0), QStringLiteral("b:0"));
    EXPECT_EQ(source->painted, QStringList{"b"});
}

struct RepaintCase
{
    const char* name;
    bool computeFirst;     // the table showed and sorted the rows before the new list came
    QStringList newNames;  // the records of the new list, same keys in the same order
    QStringList newValues; // their sort values
    QList<int> changed;    // rows reported changed
};

class LazyRowsChangeTest : public LazyRowsTest, public testing::WithParamInterface<RepaintCase>
{
};

// The result must be the same whether or not the old rows had been computed, so setRows has to
// find differences even in rows that were never shown.
TEST_P(LazyRowsChangeTest, ANewListReportsTheRowsWhoseValuesOrCellsDiffer)
{
    auto before = std::make_shared<CountingSource>(QStringList{"a", "b", "c"}, QStringList{"1", "2", "3"});
    model.setRows(lazyRows(before));
    if (GetParam().computeFirst)
        for (int r = 0; r < 3; ++r)
            model.row(r);

    auto after = std::make_shared<CountingSource>(GetParam().newNames, GetParam().newValues);
    QList<ui::TableRow> next = lazyRows(after);
    // Keeps the old keys, so the record named "B" is still the row of key b and counts as a
    // changed row, not as one removed and one added.
    for (int r = 0; r < 3; ++r)
        next[r].key = before->names[r];
    EXPECT_EQ(model.setRows(next), GetParam().changed);
    model.rebindTo(after);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(shown(r, 0), GetParam().newNames[r] + QStringLiteral(":0")) << r;
        EXPECT_EQ(shown(r, 0, ui::TableModelBase::kTextRole), GetParam().newValues[r]) << r;
    }
}

// Renaming b to "B" alters its cells but not its sort value; giving c the value "9" alters its
// sort value but not its cells. Either difference alone must be reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, LazyRowsChangeTest,
    testing::Values(RepaintCase{"same_content", false, {"a", "b", "c"}, {"1", "2", "3"}, {}},
                    RepaintCase{"same_content_computed", true, {"a", "b", "c"}, {"1", "2", "3"}, {}},
                    RepaintCase{"cell_changed", false, {"a", "B", "c"}, {"1", "2", "3"}, {1}},
                    RepaintCase{"cell_changed_computed", true, {"a", "B", "c"}, {"1", "2", "3"}, {1}},
                    RepaintCase{"value_changed", false, {"a", "b", "c"}, {"1", "2", "9"}, {2}},
                    RepaintCase{"value_changed_computed", true, {"a", "b", "c"}, {"1", "2", "9"}, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

// A row keeps the parts it has already computed when it is carried into a new list; what is still
// open is computed from the new source.
TEST_F(LazyRowsTest, AKeptRowKeepsWhatItComputedAndComputesTheRestFromTheNewList)
{
    auto before = std::make_shared<CountingSource>(QStringList{"a", "b", "c"}, QStringList{"1", "2", "3"});
    model.setRows(lazyRows(before));
    model.row(0); // "a" computed, "b" and "c" not
    // The caller keeps its three rows and puts a new first row before them.
    auto after = std::make_shared<CountingSource>(QStringList{"x", "a", "b", "c"}, QStringList{"0", "1", "2", "3"});
    QList<ui::TableRow> next = lazyRows(after);
    // storedRow hands back a row as it stands, without painting it, unlike row(), so b and c are
    // still open here.
    next = {next[0], model.storedRow(0), model.storedRow(1), model.storedRow(2)};
    EXPECT_EQ(model.setRows(next), QList<int>{});
    // Row c was record 2 of the old source and is record 3 of the new one, where record 2 is b.
    // Without the new place it would show "b:0".
    model.rebindTo(after);
    EXPECT_EQ(shown(3, 0), QStringLiteral("c:0"));
    EXPECT_EQ(shown(1, 0), QStringLiteral("a:0"));
    EXPECT_EQ(before->painted, QStringList{"a"}); // kept, not painted again
    EXPECT_EQ(after->painted, QStringList{"c"});  // from its place in the new list
    EXPECT_FALSE(model.storedRow(1).source);      // complete: holds no list any more
}

TEST_F(LazyRowsTest, RowActionsArePaintedWithTheRow)
{
    const QList<ui::RowAction> actions = {{SVGIcon::pencil, QColor(Qt::blue), QStringLiteral("shared.edit"), {}}};
    auto source = std::make_shared<CountingSource>(QStringList{"a"}, QStringList{"1"}, actions);
    model.setRows(lazyRows(source));
    // The model has two named columns, so the actions are read from column 2, after them.
    const QVariant painted = model.index(0, 2).data(ui::TableCellDelegate::kActionsRole);
    ASSERT_TRUE(painted.canConvert<QList<ui::RowAction>>());
    EXPECT_EQ(painted.value<QList<ui::RowAction>>(), actions);
}

// A list held in another order than its own, as a long list's fill adds it (sorted by another
// column). Sorting by a column with equal values puts the equal rows in the list's order, both
// ways, as a stable sort of the list would.
struct TieCase
{
    const char* name;
    int column;
    Qt::SortOrder order;
    QStringList keys;
};

class TableTieOrderTest : public testing::TestWithParam<TieCase>
{
};

TEST_P(TableTieOrderTest, EqualValuesComeInTheListsOrder)
{
    const struct
    {
        QString key;
        QString colour;
        qint64 size;
    } list[] = {{"a", "red", 2}, {"b", "blue", 1}, {"c", "red", 1}, {"d", "blue", 2}, {"e", "red", 1}};
    ui::TableRowModel model;
    model.setColumns({"Key", "Colour", "Size"}, {false, false, false}, false);
    QList<ui::TableRow> rows;
    // Appended from last to first, so the model holds e, d, c, b, a and its own row order cannot
    // pass for the list's order.
    for (int i = int(std::size(list)) - 1; i >= 0; --i) {
        ui::TableRow row;
        row.key = list[i].key;
        row.values() = {ui::TableValue(list[i].key), ui::TableValue(list[i].colour), ui::TableValue(list[i].size)};
        row.cells() = {ui::TableCell{list[i].key}, ui::TableCell{list[i].colour},
                       ui::TableCell{QString::number(list[i].size)}};
        // The row's place in the list, which decides between equal values.
        row.position = i;
        rows.append(row);
    }
    QHash<QString, int> seen;
    model.appendRows(rows, seen);
    ui::TableProxyModel proxy(&model);

    proxy.sort(GetParam().column, GetParam().order);

    QStringList keys;
    for (int r = 0; r < proxy.rowCount(); ++r)
        keys.append(proxy.index(r, 0).data().toString());
    EXPECT_EQ(keys, GetParam().keys);
}

// Descending must not be ascending read backwards: by colour that would give e, c, a, d, b, while
// the expected order is a, c, e, b, d, with the reds first and each group still in list order.
INSTANTIATE_TEST_SUITE_P(Table, TableTieOrderTest,
                         testing::Values(TieCase{"ColourAscending", 1, Qt::AscendingOrder, {"b", "d", "a", "c", "e"}},
                                         TieCase{"ColourDescending", 1, Qt::DescendingOrder, {"a", "c", "e", "b", "d"}},
                                         TieCase{"SizeAscending", 2, Qt::AscendingOrder, {"b", "c", "e", "a", "d"}},
                                         TieCase{"SizeDescending", 2, Qt::DescendingOrder, {"a", "d", "b", "c", "e"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test

namespace halix::test {
namespace {

QString bracketed(qint64 n)
{
    return QStringLiteral("[%1]").arg(n);
}

// A value whose text is made from its number on first use reads, compares and equals as the
// value given that text from the start.
TEST(TableValueTest, ATextMadeOnFirstUseActsAsTheTextGiven)
{
    const ui::TableValue made(qint64(7), &bracketed);
    const ui::TableValue given(QVariant(qint64(7)), QStringLiteral("[7]"));
    EXPECT_EQ(made, given);
    EXPECT_EQ(made.text(), QStringLiteral("[7]"));
    EXPECT_EQ(made.key(), QVariant(qint64(7)));
    EXPECT_EQ(made.compare(ui::TableValue(qint64(8), &bracketed)), -1);
    // Both keys are 7 but the texts are "[7]" and "7", so the text counts in equality as well as
    // the key.
    EXPECT_FALSE(ui::TableValue(qint64(7), &bracketed) == ui::TableValue(QVariant(qint64(7)), QStringLiteral("7")));
    // Keys of different kinds order by their texts.
    EXPECT_LT(ui::TableValue(qint64(7), &bracketed).compare(ui::TableValue(QStringLiteral("a"))), 0);
}

} // namespace
} // namespace halix::test
