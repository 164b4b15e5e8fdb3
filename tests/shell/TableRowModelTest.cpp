// The keyed row model: a new list is applied as removals, moves, insertions and changes, and
// every index kept on a row still points at the row of the same key afterwards.
#include "pages/abstract/TableRowModel.h"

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

} // namespace
} // namespace halix::test
