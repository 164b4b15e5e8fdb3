#pragma once

#include "pages/abstract/DataPage.h"
#include "pages/abstract/ListPageView.h"

#include <QHash>
#include <QSet>

#include <concepts>
#include <utility>

namespace halix::ui {

// The values, cells and actions of the rows of one list of records, computed on demand.
template <class T, class Page> class RecordRowSource final : public RowSource
{
public:
    RecordRowSource(QList<T> records, QList<TableColumn<T>> columns, std::shared_ptr<const Page> page,
                    PageContext context)
        : m_records(std::move(records)),
          m_columns(std::move(columns)),
          m_page(std::move(page)),
          m_context(std::move(context))
    {}

    int columnCount() const override { return int(m_columns.size()); }
    std::optional<TableValue> value(qsizetype record, int column) const override
    {
        const TableColumn<T>& shape = m_columns[column];
        if (!shape.valueGetter)
            return std::nullopt;
        return shape.valueGetter(m_records[record]);
    }
    QList<TableCell> cells(qsizetype record,
                           const std::function<const std::optional<TableValue>&(int)>& values) const override
    {
        const T& item = m_records[record];
        QList<TableCell> cells;
        cells.reserve(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c) {
            const TableColumn<T>& column = m_columns[c];
            TableCell cell;
            if (column.cellPainter) {
                cell = column.cellPainter(item);
            } else if (column.textCell) {
                if (const std::optional<TableValue>& value = values(c))
                    cell.text = value->text();
            }
            cells.append(std::move(cell));
        }
        return cells;
    }
    QList<RowAction> actions(qsizetype record) const override
    {
        return m_page->getActionWidgets(m_context, &m_records[record]);
    }

private:
    QList<T> m_records;
    QList<TableColumn<T>> m_columns;
    std::shared_ptr<const Page> m_page;
    PageContext m_context;
};

// The record-typed part of a list page's widgets: the rows of T, their keys, cells and
// actions. A record equal to the one shown under the same key keeps its computed row, but for
// the columns whose read holders changed since (`TableColumn::reads`). A row's cells and
// actions are computed when the table first shows it, a column's values when the table first
// sorts or searches by it.
template <class T, class Page> class DataPageView : public ListPageView
{
public:
    // The records in the model's order.
    const QList<T>& records() const { return m_records; }

protected:
    DataPageView(std::shared_ptr<const Page> page, ListShape shape, const PageContext& context)
        : ListPageView(std::move(shape), context), m_page(std::move(page))
    {
        keep(m_page->listenData(ref(), [this] { refreshData(); }));
        keep(m_page->getSelectionProvider().listen(ref(), [this] {
            if (m_page->columnsFollowSelection())
                refreshData();
            else
                refreshSelection();
        }));
    }

    QList<ColumnShape> columnShapes() override
    {
        m_columns = m_page->getColumns(context());
        followColumnReads();
        QList<ColumnShape> shapes;
        for (const TableColumn<T>& column : m_columns)
            shapes.append({column.labelText(), column.width,
                           !column.textCell && !column.cellPainter && bool(column.cellBuilder), column.sortable,
                           column.hasValueGetter(), column.defaultSort, column.ascending});
        return shapes;
    }

    QList<TableRow> prepareRows() override
    {
        QStringList labels;
        for (const TableColumn<T>& column : m_columns)
            labels.append(column.labelText());
        const bool sameColumns = labels == m_labels;
        m_labels = labels;
        const QSet<int> stale = std::exchange(m_staleColumns, {});
        QHash<QString, int> shown;
        if (sameColumns) {
            shown.reserve(m_records.size());
            for (int i = 0; i < m_records.size(); ++i)
                shown.insert(rowModel()->keyOf(i), i);
        }
        m_pending = m_page->getData(ref());
        m_source = std::make_shared<RecordRowSource<T, Page>>(m_pending, m_columns, m_page, context());
        m_lazyValues = 0;
        for (int c = 0; c < m_columns.size() && c < TableRow::kLazyColumns; ++c)
            if (m_columns[c].valueGetter)
                m_lazyValues |= quint64(1) << c;
        QList<TableRow> rows;
        rows.reserve(m_pending.size());
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            const T& record = std::as_const(m_pending)[i];
            QString key = m_page->rowKey(record, i);
            if constexpr (std::equality_comparable<T>) {
                const int before = shown.value(key, -1);
                if (before >= 0 && std::as_const(m_records)[before] == record) {
                    TableRow kept = rowModel()->storedRow(before);
                    if (!stale.isEmpty())
                        recompute(kept, record, i, stale);
                    rows.append(std::move(kept));
                    continue;
                }
            }
            rows.append(makeRow(record, i, std::move(key)));
        }
        return rows;
    }

    void commitRows() override
    {
        m_records = std::move(m_pending);
        rowModel()->rebindTo(m_source);
    }

    // Computes every row anew, for cells that read more than their record (a catalogue, an
    // index of another list).
    void rebuildAllRows()
    {
        m_labels.clear();
        this->refreshData();
    }

    int headerActionCount() override { return int(m_page->getActionWidgets(context(), nullptr).size()); }

    std::optional<QString> selectedKey() override
    {
        std::optional<QString> key = m_page->getSelectionProvider().key(ref());
        if (key && rowModel()->rowOfKey(*key) < 0)
            return std::nullopt; // names no record
        return key;
    }

    QWidget* makeCellWidget(int sourceRow, int column) override
    {
        if (sourceRow < 0 || sourceRow >= m_records.size() || !m_columns.value(column).cellBuilder)
            return nullptr;
        return m_columns[column].cellBuilder(m_records.at(sourceRow));
    }

    void rowTapped(int sourceRow) override
    {
        if (sourceRow < 0 || sourceRow >= m_records.size())
            return;
        const T record = m_records.at(sourceRow);
        m_page->onSelected(context(), record);
    }

    void deletePressed() override
    {
        const std::optional<QString> key = selectedKey();
        if (!key)
            return;
        const T record = m_records.at(rowModel()->rowOfKey(*key));
        m_page->confirmDelete(context(), record);
    }

    std::shared_ptr<const Page> m_page;
    QList<TableColumn<T>> m_columns;

private:
    // Follows the holders the columns read; made anew when the columns change.
    void followColumnReads()
    {
        QStringList labels;
        for (const TableColumn<T>& column : m_columns)
            labels.append(column.labelText());
        if (m_readsFollowed && labels == m_readLabels)
            return;
        m_readsFollowed = true;
        m_readLabels = labels;
        std::vector<state::Subscription> follows;
        for (int c = 0; c < m_columns.size(); ++c)
            for (const auto& read : m_columns[c].reads)
                follows.push_back(read(ref(), [this, c] {
                    m_staleColumns.insert(c);
                    this->refreshData();
                }));
        m_columnReads = std::move(follows);
    }

    // A kept row whose `stale` columns are computed anew from the source, the other values
    // kept; its cells and actions are painted again.
    void recompute(TableRow& row, const T& record, qsizetype position, const QSet<int>& stale) const
    {
        row.source = m_source;
        row.record = position;
        row.painted = false;
        for (int c : stale) {
            if (c >= m_columns.size())
                continue;
            if (c < TableRow::kLazyColumns) {
                if (m_columns[c].valueGetter)
                    row.pendingValues |= quint64(1) << c;
            } else if (c < row.values.size() && m_columns[c].valueGetter) {
                row.values[c] = m_columns[c].valueGetter(record);
            }
        }
    }

    // The key of a row; its values, cells and actions wait for the source (the values of the
    // columns past the lazy ones are computed now).
    TableRow makeRow(const T& record, qsizetype position, QString key) const
    {
        TableRow row;
        row.key = std::move(key);
        if (m_columns.size() > TableRow::kLazyColumns)
            row.values.resize(m_columns.size());
        for (int c = TableRow::kLazyColumns; c < m_columns.size(); ++c)
            if (m_columns[c].valueGetter)
                row.values[c] = m_columns[c].valueGetter(record);
        row.source = m_source;
        row.record = position;
        row.painted = false;
        row.pendingValues = m_lazyValues;
        return row;
    }

    std::shared_ptr<const RowSource> m_source; // computes the rows of the latest list
    quint64 m_lazyValues = 0;                  // the columns whose values wait for the source
    QStringList m_labels;
    std::vector<state::Subscription> m_columnReads;
    QStringList m_readLabels;
    bool m_readsFollowed = false;
    QSet<int> m_staleColumns; // columns whose read holders changed since the rows were made
    QList<T> m_records;
    QList<T> m_pending;
};

} // namespace halix::ui
