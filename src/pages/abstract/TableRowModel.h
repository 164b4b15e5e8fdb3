#pragma once

#include "components/RowAction.h"
#include "components/TableCell.h"
#include "pages/abstract/TableColumn.h"
#include "pages/abstract/TableModels.h"
#include "utils/FreedMemory.h"

#include <QCoreApplication>
#include <QHash>
#include <QSharedData>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace halix::ui {

using halix::releaseOffThread;

// Computes the parts of the rows of one list on demand, from the record at `record`: the
// value of one column, and the painted cells and actions. Shared by the rows of that list.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int columnCount() const = 0;
    virtual std::optional<TableValue> value(qsizetype record, int column) const = 0;
    // `values` gives the row's values (a text cell shows its value's text).
    virtual QList<TableCell> cells(qsizetype record,
                                   const std::function<const std::optional<TableValue>&(int)>& values) const = 0;
    virtual QList<RowAction> actions(qsizetype record) const = 0;
    // The value of a column that the source holds for every record, computed once: the rows
    // read it there rather than keeping a copy each. None: computed by `value`.
    virtual const std::optional<TableValue>* kept(qsizetype, int) const { return nullptr; }
};

// One record of a list page as its table shows it: its key, the sort and search value of each
// column, and the painted cells and row actions. These are given, or computed from `source`
// when first needed: a column's value when the table sorts or searches by it, the cells and
// actions when it shows the row. What is computed is kept until the row is replaced by the row
// of a changed record.
struct TableRow
{
    QString key;
    std::shared_ptr<const RowSource> source;
    qsizetype record = 0;              // the record of `source` the row shows
    qsizetype position = -1;           // the record's place in the page's list (-1: the row's place)
    mutable quint64 pendingValues = 0; // bit c: the value of column c waits for the source
    mutable bool painted = true;       // false: cells and actions wait for the source

    static constexpr int kLazyColumns = 64;

    // The values, cells and actions held: none until given or computed. A long list's rows
    // mostly never compute theirs, and then hold nothing for them.
    const QList<std::optional<TableValue>>& values() const { return m_parts ? m_parts->values : none().values; }
    const QList<TableCell>& cells() const { return m_parts ? m_parts->cells : none().cells; }
    const QList<RowAction>& actions() const { return m_parts ? m_parts->actions : none().actions; }
    QList<std::optional<TableValue>>& values() { return parts().values; }
    QList<TableCell>& cells() { return parts().cells; }
    QList<RowAction>& actions() { return parts().actions; }
    // Whether this row and `other` hold the same values, cells and actions (copies of one row).
    bool sharesPartsWith(const TableRow& other) const { return m_parts == other.m_parts; }
    // Lets go of the painted cells and actions (pixmaps, icons, callbacks).
    void dropPainted() const;

    // The value of a column (none: the column has none), computed on first use.
    const std::optional<TableValue>& value(int column) const;
    // Computes every value, and the cells and actions, that is not yet.
    void computeValues() const;
    void paint() const;
    bool isComplete() const { return painted && pendingValues == 0; }

private:
    struct Parts : QSharedData
    {
        QList<std::optional<TableValue>> values;
        QList<TableCell> cells;
        QList<RowAction> actions;
    };
    static const Parts& none()
    {
        static const Parts empty;
        return empty;
    }
    // The parts to change, made when there are none, and this row's own.
    Parts& parts() const
    {
        if (!m_parts)
            m_parts = new Parts;
        return *m_parts; // non-const access: no longer shared with a copy
    }

    mutable QSharedDataPointer<Parts> m_parts;
};

// The rows of a list page, identified by key. A new list is applied as row removals,
// insertions, moves and changes, never as a reset, so the views over it keep their scroll,
// sort, filter and selection. The selected row is highlighted by key.
class TableRowModel : public TableModelBase
{
public:
    explicit TableRowModel(QObject* parent = nullptr);
    // The rows go on a worker thread, their painted parts here.
    ~TableRowModel() override;

    // The headings; `widgetColumns` marks the columns whose cells are widgets of their own.
    void setColumns(const QStringList& labels, const QList<bool>& widgetColumns, bool withActions);
    // Makes the model hold `rows`, in their order, which is the list's. Returns the rows whose content changed. A
    // row with the same source and record as the row shown under its key is the same row.
    QList<int> setRows(QList<TableRow> rows);
    // Adds `rows` after the rows held (a row without a list position takes its place); `seen` counts the keys added so
    // far by one fill, so that repeated keys get the identities setRows gives them.
    void appendRows(QList<TableRow> rows, QHash<QString, int>& seen);
    // Holds no row any more, at once: a long list about to fill the table again drops the rows
    // shown in one reset rather than row by row.
    void clearRows();
    // Makes room for `count` rows in all, for a fill that appends them.
    void reserveRows(qsizetype count);
    // What the rows have still to compute, they compute from `source`, from the record at their
    // position: `source` holds the caller's list as the model now holds it, in its order.
    void rebindTo(const std::shared_ptr<const RowSource>& source);
    void setSelectedKey(const std::optional<QString>& key);
    // Replaces the painted cell of one row and column; only that cell is announced.
    void setCell(int row, int column, TableCell cell);
    void setFilter(std::function<bool(int row)> keeps) { m_keeps = std::move(keeps); }

    // The row with all its values, cells and actions, computed now if they were not yet.
    const TableRow& row(int index) const;
    // The row as held: values, cells and actions only once computed.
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
    qsizetype listPosition(int row) const override { return m_rows[row].position; }
    bool keepsRow(int row) const override { return !m_keeps || m_keeps(row); }

private:
    // Keys made unique by their occurrence, so repeated keys still diff one to one.
    static QStringList identities(const QList<TableRow>& rows);
    static void releasePaintedParts(QList<TableRow>& rows);
    // Whether `next` shows what `shown` shows (computing both when it must compare them).
    static bool sameContent(const TableRow& shown, const TableRow& next);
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
