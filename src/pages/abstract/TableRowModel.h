#pragma once

#include "components/RowAction.h"
#include "components/TableCell.h"
#include "pages/abstract/TableColumn.h"
#include "pages/abstract/TableModels.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

namespace halix::ui {

struct TableRow;

// Paints the rows of one list on demand: fills the cells and actions of the row made from the
// record at `record`. Shared by the rows of that list.
class RowPainter
{
public:
    virtual ~RowPainter() = default;
    virtual void paint(qsizetype record, TableRow& row) const = 0;
};

// One record of a list page as its table shows it: its key and the sort and search value of
// each column, and the painted cells and row actions. These are given, or, while `painter` is
// set, computed by the model when the table first asks for them and kept until the row is
// replaced by a row of a changed record.
struct TableRow
{
    QString key;
    QList<std::optional<TableValue>> values;
    QList<TableCell> cells;
    QList<RowAction> actions;
    std::shared_ptr<const RowPainter> painter; // set: cells and actions not computed yet
    qsizetype record = 0;                      // what `painter` paints from

    bool isPainted() const { return !painter; }
    // Computes the cells and actions if they are not yet.
    void paint();
};

// The rows of a list page, identified by key. A new list is applied as row removals,
// insertions, moves and changes, never as a reset, so the views over it keep their scroll,
// sort, filter and selection. The selected row is highlighted by key.
class TableRowModel : public TableModelBase
{
public:
    explicit TableRowModel(QObject* parent = nullptr);

    // The headings; `widgetColumns` marks the columns whose cells are widgets of their own.
    void setColumns(const QStringList& labels, const QList<bool>& widgetColumns, bool withActions);
    // Makes the model hold `rows`, in their order. Returns the rows whose content changed. A
    // row with the same painter and record as the row shown under its key is the same row.
    QList<int> setRows(QList<TableRow> rows);
    // Rows not yet painted are painted by `painter` from the record at their position: the
    // caller's list as the model now holds it, in its order. Rows already painted stay.
    void repaintFrom(const std::shared_ptr<const RowPainter>& painter);
    void setSelectedKey(const std::optional<QString>& key);
    // Replaces the painted cell of one row and column; only that cell is announced.
    void setCell(int row, int column, TableCell cell);
    void setFilter(std::function<bool(int row)> keeps) { m_keeps = std::move(keeps); }

    // The row with its cells and actions, painted now if they were not yet.
    const TableRow& row(int index) const;
    // The row as held: cells and actions only once painted.
    const TableRow& storedRow(int index) const { return m_rows[index]; }
    const QString& keyOf(int index) const { return m_rows[index].key; }
    const std::optional<QString>& selectedKey() const { return m_selected; }
    int rowOfKey(const QString& key) const;
    const QStringList& labels() const { return m_labels; }
    bool withActions() const { return m_withActions; }
    bool isWidgetColumn(int column) const { return m_widgetColumns.value(column, false); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }
    int compareRows(int a, int b, int column) const override;
    bool keepsRow(int row) const override { return !m_keeps || m_keeps(row); }

private:
    // Keys made unique by their occurrence, so repeated keys still diff one to one.
    static QStringList identities(const QList<TableRow>& rows);
    // Whether `next` shows what `shown` shows (painting both when it must compare cells).
    static bool sameContent(TableRow& shown, TableRow& next);
    void emitRowChanged(int first, int last);

    // Mutable: a row's cells are computed on the table's first request.
    mutable QList<TableRow> m_rows;
    QStringList m_ids;
    QStringList m_labels;
    QList<bool> m_widgetColumns;
    bool m_withActions = false;
    std::optional<QString> m_selected;
    std::function<bool(int)> m_keeps;
};

} // namespace halix::ui
