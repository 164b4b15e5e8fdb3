#pragma once

#include "components/RowAction.h"
#include "components/TableCell.h"
#include "pages/abstract/TableColumn.h"
#include "pages/abstract/TableModels.h"

#include <QHash>

#include <functional>
#include <optional>

namespace halix::ui {

// One record of a list page as its table shows it, computed once per change of the record:
// its key, the sort and search value of each column, the painted cells and the row actions.
struct TableRow
{
    QString key;
    QList<std::optional<TableValue>> values;
    QList<TableCell> cells;
    QList<RowAction> actions;

    bool operator==(const TableRow& other) const = default;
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
    // Makes the model hold `rows`, in their order. Returns the rows whose content changed.
    QList<int> setRows(QList<TableRow> rows);
    void setSelectedKey(const std::optional<QString>& key);
    // Replaces the painted cell of one row and column; only that cell is announced.
    void setCell(int row, int column, TableCell cell);
    void setFilter(std::function<bool(int row)> keeps) { m_keeps = std::move(keeps); }

    const TableRow& row(int index) const { return m_rows[index]; }
    const QList<TableRow>& rows() const { return m_rows; }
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
    void emitRowChanged(int first, int last);

    QList<TableRow> m_rows;
    QStringList m_ids;
    QStringList m_labels;
    QList<bool> m_widgetColumns;
    bool m_withActions = false;
    std::optional<QString> m_selected;
    std::function<bool(int)> m_keeps;
};

} // namespace halix::ui
