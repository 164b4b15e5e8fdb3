// The keyed row model: a new list is applied as removals, moves, insertions and changes, and
// every index kept on a row still points at the row of the same key afterwards.
#include "pages/abstract/TableRowModel.h"
#include "components/TableCellDelegate.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

QList<ui::TableRow> rowsOf(const QStringList& keys, const QString& suffix = {})
{
    QList<ui::TableRow> rows;
    for (const QString& key : keys) {
        ui::TableRow row;
        row.key = key;
        row.values = {ui::TableValue(key + suffix)};
        row.cells = {ui::TableCell{key + suffix}};
        rows.append(row);
    }
    return rows;
}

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

TEST_P(TableRowModelTest, AppliesTheNewListWithoutAResetAndKeepsIndexesOnTheirKeys)
{
    ui::TableRowModel model;
    model.setColumns({"Key"}, {false}, false);
    model.setRows(rowsOf(GetParam().before));
    QList<QPersistentModelIndex> kept;
    for (int r = 0; r < model.rowCount(); ++r)
        kept.append(model.index(r, 0));
    const QStringList keptKeys = keysOf(model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);

    model.setRows(rowsOf(GetParam().after));

    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(keysOf(model), GetParam().after);
    for (int i = 0; i < kept.size(); ++i) {
        if (!GetParam().after.contains(keptKeys[i])) {
            EXPECT_FALSE(kept[i].isValid()) << keptKeys[i].toStdString();
            continue;
        }
        ASSERT_TRUE(kept[i].isValid()) << keptKeys[i].toStdString();
        EXPECT_EQ(kept[i].data().toString(), keptKeys[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableRowModelTest,
                         testing::Values(DiffCase{"insert_between", {"a", "c"}, {"a", "b", "c", "d"}},
                                         DiffCase{"remove_runs", {"a", "b", "c", "d", "e"}, {"b", "e"}},
                                         DiffCase{"reverse", {"a", "b", "c"}, {"c", "b", "a"}},
                                         DiffCase{"move_insert_remove", {"a", "b", "c", "d"}, {"d", "x", "b", "y"}},
                                         DiffCase{"all_new", {"a", "b"}, {"c", "d"}},
                                         DiffCase{"from_empty", {}, {"a", "b"}}, DiffCase{"to_empty", {"a", "b"}, {}},
                                         DiffCase{"repeated_keys", {"a", "a", "b"}, {"b", "a", "a", "a"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableRowModelChanges, OnlyChangedRowsAreReportedAndTheSelectionFollowsItsKey)
{
    ui::TableRowModel model;
    model.setColumns({"Key"}, {false}, false);
    model.setRows(rowsOf({"a", "b", "c"}));
    model.setSelectedKey(QStringLiteral("c"));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    QList<ui::TableRow> next = rowsOf({"a", "b", "c"});
    next[1].cells[0].text = QStringLiteral("b edited");
    EXPECT_EQ(model.setRows(next), QList<int>{1});
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 1);

    model.setRows(rowsOf({"c", "a"}));
    EXPECT_TRUE(model.index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.index(1, 0).data(Qt::BackgroundRole).isValid());
}

// Paints a row as "<name>:<column>" from its record's name, counting the rows it paints.
class CountingPainter : public ui::RowPainter
{
public:
    explicit CountingPainter(QStringList names, QList<ui::RowAction> actions = {})
        : names(std::move(names)), actions(std::move(actions))
    {}
    void paint(qsizetype record, ui::TableRow& row) const override
    {
        painted.append(names[record]);
        row.cells = {ui::TableCell{names[record] + QStringLiteral(":0")},
                     ui::TableCell{names[record] + QStringLiteral(":1")}};
        row.actions = actions;
    }

    QStringList names;
    QList<ui::RowAction> actions;
    mutable QStringList painted;
};

// Rows keyed by their record's name, sorted and searched by `values`, painted by `painter`.
QList<ui::TableRow> lazyRows(const std::shared_ptr<const CountingPainter>& painter, const QStringList& values)
{
    QList<ui::TableRow> rows;
    for (qsizetype i = 0; i < painter->names.size(); ++i) {
        ui::TableRow row;
        row.key = painter->names[i];
        row.values = {ui::TableValue(values.value(i)), std::nullopt};
        row.painter = painter;
        row.record = i;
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

TEST_F(LazyRowsTest, OnlyTheRowsAskedForArePaintedAndEachOnce)
{
    auto painter = std::make_shared<CountingPainter>(QStringList{"a", "b", "c", "d"});
    model.setRows(lazyRows(painter, {"3", "1", "4", "1"}));
    EXPECT_TRUE(painter->painted.isEmpty());

    // Sorting, the search text and the highlight read the values and keys only.
    EXPECT_LT(model.compareRows(1, 0, 0), 0);
    EXPECT_EQ(shown(2, 0, ui::TableModelBase::kTextRole), QStringLiteral("4"));
    model.setSelectedKey(QStringLiteral("c"));
    EXPECT_TRUE(model.index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(painter->painted.isEmpty());

    EXPECT_EQ(shown(2, 1), QStringLiteral("c:1"));
    EXPECT_EQ(shown(2, 0), QStringLiteral("c:0"));
    EXPECT_EQ(model.row(3).cells.value(0).text, QStringLiteral("d:0"));
    EXPECT_EQ(painter->painted, QStringList({"c", "d"}));
}

TEST_F(LazyRowsTest, ACellSetOnARowNotYetPaintedSurvivesItsPainting)
{
    auto painter = std::make_shared<CountingPainter>(QStringList{"a", "b"});
    model.setRows(lazyRows(painter, {"1", "2"}));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setCell(1, 1, ui::TableCell{QStringLiteral("live")});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(shown(1, 1), QStringLiteral("live"));
    EXPECT_EQ(shown(1, 0), QStringLiteral("b:0"));
    EXPECT_EQ(painter->painted, QStringList{"b"});
}

struct RepaintCase
{
    const char* name;
    bool paintFirst;       // the table showed the rows before the new list came
    QStringList newNames;  // the records of the new list, same keys in the same order
    QStringList newValues; // their sort values
    QList<int> changed;    // rows reported changed
};

class LazyRowsChangeTest : public LazyRowsTest, public testing::WithParamInterface<RepaintCase>
{
};

TEST_P(LazyRowsChangeTest, ANewListReportsTheRowsWhoseValuesOrCellsDiffer)
{
    auto before = std::make_shared<CountingPainter>(QStringList{"a", "b", "c"});
    model.setRows(lazyRows(before, {"1", "2", "3"}));
    if (GetParam().paintFirst)
        for (int r = 0; r < 3; ++r)
            shown(r, 0);

    auto after = std::make_shared<CountingPainter>(GetParam().newNames);
    QList<ui::TableRow> next = lazyRows(after, GetParam().newValues);
    for (int r = 0; r < 3; ++r)
        next[r].key = before->names[r];
    EXPECT_EQ(model.setRows(next), GetParam().changed);
    model.repaintFrom(after);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(shown(r, 0), GetParam().newNames[r] + QStringLiteral(":0")) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LazyRowsChangeTest,
    testing::Values(RepaintCase{"same_content", false, {"a", "b", "c"}, {"1", "2", "3"}, {}},
                    RepaintCase{"same_content_painted", true, {"a", "b", "c"}, {"1", "2", "3"}, {}},
                    RepaintCase{"cell_changed", false, {"a", "B", "c"}, {"1", "2", "3"}, {1}},
                    RepaintCase{"cell_changed_painted", true, {"a", "B", "c"}, {"1", "2", "3"}, {1}},
                    RepaintCase{"value_changed", true, {"a", "b", "c"}, {"1", "2", "9"}, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LazyRowsTest, AKeptRowKeepsItsPaintedCellsAndFollowsTheNewListWhenNotYetPainted)
{
    auto before = std::make_shared<CountingPainter>(QStringList{"a", "b", "c"});
    model.setRows(lazyRows(before, {"1", "2", "3"}));
    shown(0, 0); // "a" painted, "b" and "c" not
    // The caller keeps its three rows and puts a new first row before them.
    auto after = std::make_shared<CountingPainter>(QStringList{"x", "a", "b", "c"});
    QList<ui::TableRow> next = lazyRows(after, {"0"});
    next = {next[0], model.storedRow(0), model.storedRow(1), model.storedRow(2)};
    EXPECT_EQ(model.setRows(next), QList<int>{});
    model.repaintFrom(after);
    EXPECT_EQ(shown(3, 0), QStringLiteral("c:0"));
    EXPECT_EQ(shown(1, 0), QStringLiteral("a:0"));
    EXPECT_EQ(before->painted, QStringList{"a"}); // kept, not painted again
    EXPECT_EQ(after->painted, QStringList{"c"});  // from its place in the new list
}

TEST_F(LazyRowsTest, RowActionsArePaintedWithTheRow)
{
    const QList<ui::RowAction> actions = {{SVGIcon::pencil, QColor(Qt::blue), QStringLiteral("shared.edit"), {}}};
    auto painter = std::make_shared<CountingPainter>(QStringList{"a"}, actions);
    model.setRows(lazyRows(painter, {"1"}));
    const QVariant painted = model.index(0, 2).data(ui::TableCellDelegate::kActionsRole);
    ASSERT_TRUE(painted.canConvert<QList<ui::RowAction>>());
    EXPECT_EQ(painted.value<QList<ui::RowAction>>(), actions);
}

} // namespace
} // namespace halix::test
