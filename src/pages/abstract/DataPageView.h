#pragma once

#include "i18n/Translation.h"
#include "pages/abstract/DataPage.h"
#include "pages/abstract/ListPageView.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <concepts>
#include <utility>

namespace halix::ui {

// The positions of a list's records in the order a table shows them (none: the list's order).
using RecordOrder = std::shared_ptr<const std::vector<int>>;

// The values, cells and actions of the rows of one list of records, computed on demand; row i
// shows the record at position i of `order`.
template <class T, class Page> class RecordRowSource final : public RowSource
{
public:
    RecordRowSource(QList<T> records, RecordOrder order, QList<TableColumn<T>> columns,
                    std::shared_ptr<const Page> page, PageContext context)
        : m_records(std::move(records)),
          m_order(std::move(order)),
          m_columns(std::move(columns)),
          m_page(std::move(page)),
          m_context(std::move(context))
    {}
    ~RecordRowSource() override
    {
        releaseOffThread(std::move(m_records));
        releaseOffThread(std::move(m_kept));
    }

    // Holds the values of `column` already computed for every record (by position in the list),
    // which the rows read rather than each keeping a copy.
    void keep(int column, std::vector<std::optional<TableValue>> values)
    {
        m_keptColumn = column;
        m_kept = std::move(values);
    }
    const std::optional<TableValue>* kept(qsizetype record, int column) const override
    {
        if (column != m_keptColumn)
            return nullptr;
        return &m_kept[std::size_t(m_order ? (*m_order)[record] : record)];
    }

    int columnCount() const override { return int(m_columns.size()); }
    std::optional<TableValue> value(qsizetype record, int column) const override
    {
        const TableColumn<T>& shape = m_columns[column];
        if (!shape.valueGetter)
            return std::nullopt;
        return shape.valueGetter(at(record));
    }
    QList<TableCell> cells(qsizetype record,
                           const std::function<const std::optional<TableValue>&(int)>& values) const override
    {
        const T& item = at(record);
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
        return m_page->getActionWidgets(m_context, &at(record));
    }

private:
    const T& at(qsizetype row) const { return m_records.at(m_order ? (*m_order)[row] : row); }

    QList<T> m_records;
    RecordOrder m_order;
    QList<TableColumn<T>> m_columns;
    std::shared_ptr<const Page> m_page;
    PageContext m_context;
    int m_keptColumn = -1;
    std::vector<std::optional<TableValue>> m_kept;
};

// The record-typed part of a list page's widgets: the rows of T, their keys, cells and
// actions. A record equal to the one shown under the same key keeps its computed row, but for
// the columns whose read holders changed since (`TableColumn::reads`). A row's cells and
// actions are computed when the table first shows it, a column's values when the table first
// sorts or searches by it.
template <class T, class Page> class DataPageView : public ListPageView
{
public:
    // The records in the model's order (while a long list fills, the rows still to come too).
    const QList<T>& records() const
    {
        if (!m_order)
            return m_records;
        if (m_inOrderOf != m_order || !m_inOrderFrom.isSharedWith(m_records)) {
            m_inOrder.clear();
            m_inOrder.reserve(m_order->size());
            for (int at : *m_order)
                m_inOrder.append(m_records.at(at));
            m_inOrderOf = m_order;
            m_inOrderFrom = m_records;
        }
        return m_inOrder;
    }
    qsizetype recordCount() const { return m_order ? qsizetype(m_order->size()) : m_records.size(); }
    // The record of row `row` of the model.
    const T& recordAt(qsizetype row) const { return m_records.at(m_order ? (*m_order)[row] : row); }

    // The lists and rows go on worker threads, and the memory they held is given back.
    ~DataPageView() override
    {
        dropFill();
        m_source.reset();
        m_order.reset();
        m_inOrderOf.reset();
        releaseOffThread(std::exchange(m_inOrder, {}));
        releaseOffThread(std::exchange(m_inOrderFrom, {}));
        releaseOffThread(std::exchange(m_records, {}));
        releaseOffThread(std::exchange(m_pending, {}));
        releaseOffThread(std::exchange(m_given, {}));
        // Once the model (which frees its rows the same way) has gone too.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { FreedMemory::giveBack(); });
    }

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
        // A row shown in another language is painted anew, its heading the same word or not.
        const QString language = Localization::instance().languageCode();
        const bool sameColumns = labels == m_labels && language == m_rowsLanguage;
        m_labels = labels;
        m_rowsLanguage = language;
        const QSet<int> stale = std::exchange(m_staleColumns, {});
        dropFill();
        m_pending = m_page->getData(ref());
        // The list given is held until the next one, then freed on a worker thread: the holder
        // that gave it lets go of it first.
        releaseOffThread(std::exchange(m_given, m_pending));
        m_lazyValues = 0;
        for (int c = 0; c < m_columns.size() && c < TableRow::kLazyColumns; ++c)
            if (m_columns[c].valueGetter)
                m_lazyValues |= quint64(1) << c;
        const ChosenSort sort = this->chosenSort();
        if (fillsToSort(sort)) {
            // The list comes again in slices; the rows shown stay until the first one replaces them.
            startFill(sort);
            return {};
        }
        QHash<QString, int> shown;
        if (sameColumns) {
            // While a long list fills, m_records holds rows still to come.
            const int held = std::min(int(recordCount()), rowModel()->rowCount());
            shown.reserve(held);
            for (int i = 0; i < held; ++i)
                shown.insert(rowModel()->keyOf(i), i);
        }
        m_source = std::make_shared<RecordRowSource<T, Page>>(m_pending, nullptr, m_columns, m_page, context());
        QList<TableRow> rows;
        rows.reserve(m_pending.size());
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            const T& record = std::as_const(m_pending)[i];
            QString key = m_page->rowKey(record, i);
            if constexpr (std::equality_comparable<T>) {
                const int before = shown.value(key, -1);
                if (before >= 0 && recordAt(before) == record) {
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
        if (m_fill) {
            m_pending.clear(); // the rows shown keep their records until the fill replaces them
            return;
        }
        releaseOffThread(std::exchange(m_records, std::move(m_pending)));
        m_order.reset();
        rowModel()->rebindTo(m_source);
    }

    std::optional<ChosenSort> fillSort() const override
    {
        return m_fill ? std::optional<ChosenSort>(m_fill->sort) : std::nullopt;
    }

    // A long list sorted by a column with values fills the table in slices, whatever it held.
    bool fillsToSort(const ChosenSort& sort) const override
    {
        const qsizetype count = m_fill ? m_fill->records.size() : std::max(m_pending.size(), recordCount());
        return count >= kFillFrom && sort.column >= 0 && sort.column < m_columns.size() &&
               bool(m_columns[sort.column].valueGetter);
    }

    bool keepsShownOrder() const override { return m_fill && !m_fill->shown; }

    void restartFill() override
    {
        dropFill();
        this->refreshData();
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
        if (key && !m_fill && rowModel()->rowOfKey(*key) < 0)
            return std::nullopt; // names no record (while a fill runs, its row may be still to come)
        return key;
    }

    QWidget* makeCellWidget(int sourceRow, int column) override
    {
        if (sourceRow < 0 || sourceRow >= recordCount() || !m_columns.value(column).cellBuilder)
            return nullptr;
        return m_columns[column].cellBuilder(recordAt(sourceRow));
    }

    void rowTapped(int sourceRow) override
    {
        if (sourceRow < 0 || sourceRow >= recordCount())
            return;
        const T record = recordAt(sourceRow);
        m_page->onSelected(context(), record);
    }

    void deletePressed() override
    {
        if (const std::optional<QString> key = selectedKey())
            m_page->confirmDelete(context(), *key);
    }

    std::shared_ptr<const Page> m_page;
    QList<TableColumn<T>> m_columns;

private:
    // A long list arrives in slices, in the order the table sorts it (the sort column's values
    // computed, runs sorted and merged a part per turn of the event loop), so that no turn blocks
    // the interface for long: a new list, and a new sort, fill the table again, the rows shown
    // staying in their order until the first slice of the new one replaces them.
    static constexpr qsizetype kFillFrom = 20000;
    static constexpr qsizetype kFillSlice = 10000;
    static constexpr qint64 kFillTurnNs = 10'000'000;
    static constexpr qsizetype kFillCheck = 256; // rows made between two looks at the clock
    static constexpr int kFillRun = 2048;
    static constexpr qsizetype kFillStep = 4096; // values, records or merged places between two looks

    struct Fill
    {
        ChosenSort sort;
        quint64 generation = 0;
        QList<T> records; // in the list's order
        std::vector<std::optional<TableValue>> values;
        std::vector<int> order; // positions in `records`, sorted in runs of `width`, then merged
        std::vector<int> merged;
        qsizetype width = kFillRun;
        qsizetype left = -1, right = -1; // where the merge of the current pair of runs stands
        RecordOrder shownOrder;          // `order` once merged: the positions of the table's rows
        std::shared_ptr<const RowSource> source;
        QHash<QString, int> seen;
        qsizetype next = 0;
        int phase = 0;      // values, runs, merge passes, order kept, rows
        bool shown = false; // its first slice replaced the rows shown before
    };

    void startFill(const ChosenSort& sort)
    {
        m_fill = std::make_unique<Fill>();
        m_fill->sort = sort;
        m_fill->generation = ++m_fillGeneration;
        m_fill->records = std::move(m_pending);
        m_pending.clear();
        // Made room for only: the values and the order are written slice by slice.
        m_fill->values.reserve(m_fill->records.size());
        m_fill->order.reserve(m_fill->records.size());
        m_source.reset();
        this->displayModel()->setWaiting(true);
        scheduleFill();
    }

    void scheduleFill()
    {
        const quint64 generation = m_fill->generation;
        // A timer rather than a queued call: the window's own timers get their turn between two.
        QTimer::singleShot(1, this, [this, generation] {
            if (m_fill && m_fill->generation == generation)
                fillTurn();
        });
    }

    // Whether the record at `a` comes before the one at `b` in the table: by the sort column,
    // then in the list's order (as the table's stable sort leaves equal rows).
    bool fillsBefore(int a, int b) const
    {
        const std::optional<TableValue>& left = m_fill->values[a];
        const std::optional<TableValue>& right = m_fill->values[b];
        const int c = left && right ? left->compare(*right) : 0;
        if (c != 0)
            return m_fill->sort.ascending ? c < 0 : c > 0;
        return a < b;
    }

    void fillTurn()
    {
        Fill& f = *m_fill;
        QElapsedTimer clock;
        clock.start();
        const qsizetype n = f.records.size();
        auto less = [this](int a, int b) { return fillsBefore(a, b); };
        while (clock.nsecsElapsed() < kFillTurnNs) {
            if (f.phase == 0) { // the sort column's values
                const auto& getter = m_columns[f.sort.column].valueGetter;
                const qsizetype end = std::min(n, f.next + 1000);
                for (; f.next < end; ++f.next) {
                    f.values.push_back(getter(std::as_const(f.records)[f.next]));
                    f.order.push_back(int(f.next));
                }
                if (f.next == n)
                    f.phase = 1, f.next = 0;
            } else if (f.phase == 1) { // runs
                const qsizetype end = std::min(n, f.next + kFillRun);
                std::sort(f.order.begin() + f.next, f.order.begin() + end, less);
                f.next = end;
                if (f.next == n)
                    f.phase = 2, f.next = 0, f.merged.resize(n);
            } else if (f.phase == 2) { // a step of the merge of one pair of runs
                if (f.width >= n) {
                    f.phase = 3, f.next = 0;
                    continue;
                }
                const qsizetype mid = std::min(n, f.next + f.width);
                const qsizetype end = std::min(n, f.next + 2 * f.width);
                if (f.left < 0)
                    f.left = f.next, f.right = mid;
                qsizetype out = f.left + f.right - mid;
                const qsizetype stop = std::min(end, out + kFillStep);
                for (; out < stop; ++out) {
                    // The left run's record first among equals, as a stable merge.
                    if (f.left == mid || (f.right < end && less(f.order[f.right], f.order[f.left])))
                        f.merged[out] = f.order[f.right++];
                    else
                        f.merged[out] = f.order[f.left++];
                }
                if (out == end) {
                    f.next = end;
                    f.left = f.right = -1;
                }
                if (f.next == n) {
                    std::swap(f.order, f.merged);
                    f.width *= 2;
                    f.next = 0;
                }
            } else if (f.phase == 3) { // the order kept; the records are not copied into it
                f.shownOrder = std::make_shared<const std::vector<int>>(std::move(f.order));
                std::vector<int>().swap(f.merged);
                auto source =
                    std::make_shared<RecordRowSource<T, Page>>(f.records, f.shownOrder, m_columns, m_page, context());
                // The sort column's values stay with the source, which the rows read them from.
                source->keep(f.sort.column, std::move(f.values));
                f.source = m_source = std::move(source);
                f.phase = 4, f.next = 0;
                f.seen.reserve(n);
            } else { // the rows made within the turn, shown
                // Once the first slice has let go of the rows and list shown before, the next
                // slices wait until they are freed: the old rows and the new are never both whole.
                if (f.shown && FreedMemory::releasing())
                    break;
                QList<TableRow> rows;
                const qsizetype last = std::min(n, f.next + kFillSlice);
                qsizetype i = f.next;
                // Showing the rows takes about as long as making them: half the turn for each.
                auto timeLeft = [&] {
                    return (i - f.next) % kFillCheck != 0 || clock.nsecsElapsed() < kFillTurnNs / 2;
                };
                while (i < last && (i == f.next || timeLeft())) {
                    const int at = (*f.shownOrder)[i];
                    const T& record = std::as_const(f.records)[at];
                    TableRow row = makeRow(record, i, m_page->rowKey(record, i));
                    row.position = at;
                    rows.append(std::move(row));
                    ++i;
                }
                const quint64 generation = f.generation;
                if (!f.shown) {
                    // The rows shown before go with the first slice, in the same turn; the rows
                    // arrive in the fill's order, so row i is record i from here on, and the
                    // model's storage is reserved once rather than grown slice by slice.
                    f.shown = true;
                    rowModel()->clearRows();
                    releaseOffThread(std::exchange(m_records, f.records));
                    FreedMemory::giveBack(); // once the rows and list let go of are freed
                    m_order = f.shownOrder;
                    rowModel()->reserveRows(n);
                    this->applySort(); // the table takes the fill's order while it holds no row
                    if (!m_fill || m_fill->generation != generation)
                        return;
                }
                f.next = i;
                this->appendRows(std::move(rows), f.seen);
                if (!m_fill || m_fill->generation != generation)
                    return; // the rows' arrival started another list
                if (f.next == n) {
                    dropFill();
                    this->refreshSelection(); // a selected key whose row never came is dropped
                    FreedMemory::giveBack();  // what the fill made for itself
                    return;
                }
                break; // the table shows the slice before the next
            }
        }
        scheduleFill();
    }

    // Ends the fill under way; the lists it made are freed on a worker thread.
    void dropFill()
    {
        if (!m_fill)
            return;
        std::unique_ptr<Fill> fill = std::move(m_fill);
        this->displayModel()->setWaiting(false);
        fill->source.reset();
        releaseOffThread(std::move(fill->records));
        releaseOffThread(std::move(fill->values));
        releaseOffThread(std::move(fill->seen));
    }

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
            } else if (c < std::as_const(row).values().size() && m_columns[c].valueGetter) {
                row.values()[c] = m_columns[c].valueGetter(record);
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
            row.values().resize(m_columns.size());
        for (int c = TableRow::kLazyColumns; c < m_columns.size(); ++c)
            if (m_columns[c].valueGetter)
                row.values()[c] = m_columns[c].valueGetter(record);
        row.source = m_source;
        row.record = position;
        row.painted = false;
        row.pendingValues = m_lazyValues;
        return row;
    }

    std::shared_ptr<const RowSource> m_source; // computes the rows of the latest list
    quint64 m_lazyValues = 0;                  // the columns whose values wait for the source
    QStringList m_labels;
    QString m_rowsLanguage; // the language the kept rows were painted in
    std::vector<state::Subscription> m_columnReads;
    QStringList m_readLabels;
    bool m_readsFollowed = false;
    QSet<int> m_staleColumns; // columns whose read holders changed since the rows were made
    QList<T> m_records;
    RecordOrder m_order; // the positions in m_records of the model's rows (none: the same)
    QList<T> m_pending;
    // records() in the model's order, made when asked
    mutable QList<T> m_inOrder;
    mutable RecordOrder m_inOrderOf;
    mutable QList<T> m_inOrderFrom;
    QList<T> m_given; // the list as the page gave it
    std::unique_ptr<Fill> m_fill;
    quint64 m_fillGeneration = 0;
};

} // namespace halix::ui
