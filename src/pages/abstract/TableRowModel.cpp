/*
 * Holds the rows of a table and fills them in late: a value when its column is first asked for,
 * cells and actions when the row is first painted, both obtained from the row's source. A new list
 * is merged by setRows, which removes, reorders, inserts and then reports changes, so that rows
 * that stay keep their computed parts and their persistent indexes. appendRows adds batches at the
 * end and clearRows resets the model. m_rows and m_ids run in parallel and must change together.
 * The const readers fill the rows' caches, so even data() can trigger computing.
 */
#include "pages/abstract/TableRowModel.h"

#include "components/TableCellDelegate.h"

namespace halix::ui {

// Each column below kLazyColumns has a bit in pendingValues that is set while its value is still
// to be computed, e.g. bit 8 for column 3. Higher columns get no bit and are read straight from
// the held list. The reference returned may point into that list, so do not keep it across a call
// for another column of the same row, which can grow the list.
const std::optional<TableValue>& TableRow::value(int column) const
{
    static const std::optional<TableValue> none;
    if (column < 0)
        return none;
    const quint64 bit = column < kLazyColumns ? quint64(1) << column : 0;
    if (pendingValues & bit) {
        // A value the source already keeps is handed out from there; the bit stays set, so the
        // next call asks the source again.
        if (const std::optional<TableValue>* kept = source->kept(record, column))
            return *kept;
        // Cleared before computing, so a nested request for the same column reads the held list
        // instead of starting over.
        pendingValues &= ~bit;
        QList<std::optional<TableValue>>& held = parts().values;
        // Asking for column 4 first makes the list 5 long; columns 0 to 3 are then empty, but
        // their bits are still set, so they are not taken for computed values.
        if (held.size() <= column) {
            held.reserve(column + 1);
            held.resize(column + 1);
        }
        held[column] = source->value(record, column);
    }
    const QList<std::optional<TableValue>>& held = values();
    return column < held.size() ? held[column] : none;
}

void TableRow::computeValues() const
{
    if (pendingValues == 0)
        return;
    const int count = source->columnCount();
    // Sized once for all columns, so value() need not grow the list column by column.
    if (values().size() < count)
        parts().values.resize(count);
    for (int column = 0; column < count; ++column)
        value(column);
}

void TableRow::paint() const
{
    if (painted)
        return;
    // Set before the cells are built, so a nested paint() returns at once.
    painted = true;
    // Collected in a local list because the callback can store values in the row's parts
    // meanwhile; parts() is fetched only afterwards.
    QList<TableCell> made =
        source->cells(record, [this](int column) -> const std::optional<TableValue>& { return value(column); });
    Parts& held = parts();
    held.cells = std::move(made);
    held.actions = source->actions(record);
}

void TableRow::dropPainted() const
{
    // parts() gives write access, so it is asked for only when there is something to clear.
    // `painted` stays as it is: a painted row does not build its cells again after this.
    if (m_parts && (!m_parts->cells.isEmpty() || !m_parts->actions.isEmpty())) {
        Parts& held = parts();
        held.cells.clear();
        held.actions.clear();
    }
}

TableRowModel::TableRowModel(QObject* parent)
{
    // The base class has no constructor that takes a parent, so it is set here.
    setParent(parent);
}

TableRowModel::~TableRowModel()
{
    releaseOffThread(std::exchange(m_ids, {}));
    releasePaintedParts(m_rows);
    releaseOffThread(std::exchange(m_rows, {}));
}

void TableRowModel::setColumns(const QStringList& labels, const QList<bool>& widgetColumns, bool withActions)
{
    const int before = columnCount();
    // The actions column has no label and comes last: 4 labels with actions make 5 columns.
    const int after = int(labels.size()) + (withActions ? 1 : 0);
    if (after > before) {
        beginInsertColumns({}, before, after - 1);
        // columnCount() is derived from these two fields, so they change between the begin and end
        // calls.
        m_labels = labels;
        m_withActions = withActions;
        endInsertColumns();
    } else if (after < before) {
        beginRemoveColumns({}, after, before - 1);
        m_labels = labels;
        m_withActions = withActions;
        endRemoveColumns();
    }
    m_widgetColumns = widgetColumns;
    if (m_labels != labels || m_withActions != withActions) {
        m_labels = labels;
        m_withActions = withActions;
        if (after > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, after - 1);
        if (!m_rows.isEmpty() && after > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, after - 1));
    }
}

QStringList TableRowModel::identities(const QList<TableRow>& rows)
{
    QStringList ids;
    ids.reserve(rows.size());
    QHash<QString, int> seen;
    seen.reserve(rows.size());
    for (const TableRow& row : rows) {
        // Makes repeated keys unique: "a", "b", "a" become "a", "b" and "a" + 0x1f + "1". setRows
        // looks rows up by these ids and relies on no two being equal.
        const int n = seen[row.key]++;
        ids.append(n == 0 ? row.key : row.key + QChar(0x1f) + QString::number(n));
    }
    return ids;
}

// Merges the new list into the shown one and returns the rows whose content changed, as indexes
// into the new list; a first fill returns none. For example, a b c d becoming c x a: d and b are
// removed, a c is reordered to c a, then x is inserted at 1.
QList<int> TableRowModel::setRows(QList<TableRow> rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].position = i;
    QStringList newIds = identities(rows);
    if (m_ids.isEmpty()) {
        // Nothing shown yet: every row is new, inserted in one run.
        if (!newIds.isEmpty()) {
            beginInsertRows({}, 0, int(newIds.size()) - 1);
            m_rows = std::move(rows);
            m_ids = std::move(newIds);
            endInsertRows();
        }
        return {};
    }
    QHash<QString, int> newIndex;
    newIndex.reserve(newIds.size());
    for (int i = 0; i < newIds.size(); ++i)
        newIndex.insert(newIds[i], i);

    // 1. Rows whose key is gone, removed in runs from the end.
    for (int i = int(m_ids.size()) - 1; i >= 0;) {
        if (newIndex.contains(m_ids[i])) {
            --i;
            continue;
        }
        // Going backwards, a removal shifts only rows already looked at, so the indexes still to
        // visit stay right.
        int first = i;
        while (first > 0 && !newIndex.contains(m_ids[first - 1]))
            --first;
        beginRemoveRows({}, first, i);
        m_rows.remove(first, i - first + 1);
        m_ids.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }

    // 2. The rows that stay, put in their new relative order.
    bool ordered = true;
    for (int i = 1; i < m_ids.size() && ordered; ++i)
        ordered = newIndex.value(m_ids[i - 1]) < newIndex.value(m_ids[i]);
    if (!ordered) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // `order` gives the old row for each new place, `whereNow` the reverse. For a b c becoming
        // c a b, order is 2 0 1 and whereNow is 1 2 0, so an index on a moves from row 0 to row 1.
        // The sort reads m_ids and must finish before they are replaced.
        QList<int> order(m_ids.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return newIndex.value(m_ids[a]) < newIndex.value(m_ids[b]); });
        QList<int> whereNow(order.size());
        QList<TableRow> movedRows;
        QStringList movedIds;
        for (int i = 0; i < order.size(); ++i) {
            whereNow[order[i]] = i;
            movedRows.append(m_rows[order[i]]);
            movedIds.append(m_ids[order[i]]);
        }
        m_rows = std::move(movedRows);
        m_ids = std::move(movedIds);
        // The proxy sorts again on the layout change, equal rows by their place in the new list.
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i].position = newIndex.value(m_ids[i]);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        // Invalid indexes stay in the list as invalid ones, since both lists must match entry by
        // entry.
        for (const QModelIndex& index : before)
            after.append(index.isValid() ? this->index(whereNow[index.row()], index.column()) : QModelIndex());
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // 3. New keys inserted in runs where they belong; 4. changed rows reported.
    QList<int> changed;
    int at = 0;
    for (int i = 0; i < newIds.size();) {
        // The held rows before `at` already match the new list before `i`. After steps 1 and 2 the
        // held ids are a subsequence of the new ones, so each is met in turn.
        if (at < m_ids.size() && m_ids[at] == newIds[i]) {
            if (!sameContent(m_rows[at], rows[i])) {
                m_rows[at] = std::move(rows[i]);
                // Only noted for now; later insertions happen behind this row, so its index stays
                // right.
                changed.append(at);
            } else {
                // An unchanged row keeps its values and painted cells; only its place in the list
                // is updated.
                m_rows[at].position = i;
            }
            ++at;
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < newIds.size() && !(at < m_ids.size() && m_ids[at] == newIds[last + 1]))
            ++last;
        const int count = last - i + 1;
        beginInsertRows({}, at, at + count - 1);
        for (int k = 0; k < count; ++k) {
            m_rows.insert(at + k, std::move(rows[i + k]));
            m_ids.insert(at + k, newIds[i + k]);
        }
        endInsertRows();
        at += count;
        i = last + 1;
    }
    // Neighbouring rows share one signal: 2, 3, 4 and 7 are reported as 2 to 4 and 7 to 7.
    for (int i = 0; i < changed.size();) {
        int last = i;
        while (last + 1 < changed.size() && changed[last + 1] == changed[last] + 1)
            ++last;
        emitRowChanged(changed[i], changed[last]);
        i = last + 1;
    }
    return changed;
}

// `seen` carries the key counts from batch to batch, so a key repeated in a later batch still gets
// its own id. It must already count the rows the model holds.
void TableRowModel::appendRows(QList<TableRow> rows, QHash<QString, int>& seen)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (TableRow& row : rows) {
        const int n = seen[row.key]++;
        m_ids.append(n == 0 ? row.key : row.key + QChar(0x1f) + QString::number(n));
        // A negative position means the caller set none; the row then takes the index it is about
        // to get.
        if (row.position < 0)
            row.position = m_rows.size();
        m_rows.append(std::move(row));
    }
    endInsertRows();
}

void TableRowModel::clearRows()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    // The rows are held in a local until the reset is over, and only then taken apart.
    QList<TableRow> rows = std::exchange(m_rows, {});
    releaseOffThread(std::exchange(m_ids, {}));
    endResetModel();
    releasePaintedParts(rows);
    releaseOffThread(std::move(rows));
}

// The painted parts (pixmaps, icons, actions) and the sources go here, on the interface thread;
// the keys and values may then go on a worker thread.
void TableRowModel::releasePaintedParts(QList<TableRow>& rows)
{
    // Only for rows that have left the model: without a source, a value still pending can no
    // longer be computed.
    for (TableRow& row : rows) {
        row.source.reset();
        row.dropPainted();
    }
}

void TableRowModel::reserveRows(qsizetype count)
{
    m_rows.reserve(count);
    m_ids.reserve(count);
}

// Goes from cheap to costly: same record of the same source, shared parts, key, values, and
// painted cells last. It may compute and paint both rows on the way.
bool TableRowModel::sameContent(const TableRow& shown, const TableRow& next)
{
    if (shown.source && shown.source == next.source && shown.record == next.record)
        return true; // the caller kept the row
    if (!shown.source && !next.source && shown.sharesPartsWith(next) && shown.key == next.key)
        return true; // a copy of a row computed in full
    if (shown.key != next.key)
        return false;
    shown.computeValues();
    next.computeValues();
    // A row with fewer values reads as none past its end, so 3 values equal 4 when the fourth is
    // empty.
    const qsizetype count = std::max(shown.values().size(), next.values().size());
    for (int column = 0; column < count; ++column)
        if (shown.value(column) != next.value(column))
            return false;
    // Rows with equal values can still differ in what is drawn, such as an icon, tooltip or
    // action.
    shown.paint();
    next.paint();
    return shown.cells() == next.cells() && shown.actions() == next.actions();
}

void TableRowModel::rebindTo(const std::shared_ptr<const RowSource>& source)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        TableRow& row = m_rows[i];
        // A complete row needs no source, so it lets go of it. The others are pointed at the
        // record with their own row number, so the source's records must be in the order of
        // m_rows.
        if (row.isComplete()) {
            row.source.reset();
        } else if (row.source != source || row.record != i) {
            row.source = source;
            row.record = i;
        }
    }
}

const TableRow& TableRowModel::row(int index) const
{
    const TableRow& row = m_rows[index];
    row.computeValues();
    row.paint();
    return row;
}

void TableRowModel::setCell(int row, int column, TableCell cell)
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return;
    // Painted first, so that the cell exists and a later paint() does not build over the new one.
    m_rows[row].paint();
    if (column >= m_rows[row].cells().size())
        return;
    if (std::as_const(m_rows[row]).cells()[column] == cell)
        return;
    m_rows[row].cells()[column] = std::move(cell);
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed);
}

void TableRowModel::emitRowChanged(int first, int last)
{
    // Without columns there is no valid last index to report.
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void TableRowModel::setSelectedKey(const std::optional<QString>& key)
{
    if (key == m_selected)
        return;
    const std::optional<QString> before = std::exchange(m_selected, key);
    // Both the old and the new selection are reported, after m_selected has changed, because
    // data() reads it for the background. The search goes by key and does not stop at the first
    // match, since rows with the same key are highlighted together.
    for (const auto& affected : {before, key}) {
        if (!affected)
            continue;
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].key == *affected)
                emitRowChanged(i, i);
    }
}

int TableRowModel::rowOfKey(const QString& key) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return i;
    return -1;
}

int TableRowModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TableRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_labels.size()) + (m_withActions ? 1 : 0);
}

QVariant TableRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int column = index.column();
    // Background, alignment and text are answered before paint() is reached, so asking for a text
    // computes one value and builds no cells.
    if (role == Qt::BackgroundRole) {
        const QString& key = m_rows[index.row()].key;
        return m_selected && *m_selected == key ? QVariant(selectedRowColor()) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role == kTextRole) {
        const std::optional<TableValue>& value = m_rows[index.row()].value(column);
        return value ? QVariant(value->text()) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != TableCellDelegate::kCellRole &&
        role != TableCellDelegate::kActionsRole)
        return {};
    const TableRow& row = m_rows[index.row()];
    row.paint();
    if (column >= m_labels.size()) {
        if (role == TableCellDelegate::kActionsRole && !row.actions().isEmpty())
            return QVariant::fromValue(row.actions());
        return {};
    }
    if (column >= row.cells().size())
        return {};
    const TableCell& cell = row.cells()[column];
    switch (role) {
    case Qt::DisplayRole:
        return isWidgetColumn(column) ? QVariant() : QVariant(cell.text);
    case Qt::ToolTipRole:
        return cell.tooltip.isEmpty() ? QVariant() : QVariant(cell.tooltip);
    case TableCellDelegate::kCellRole:
        // A cell with text alone gives nothing here; its text comes through the display role.
        if (cell.icon || !cell.picture.isNull() || cell.chip || cell.onTap)
            return QVariant::fromValue(cell);
        return {};
    default:
        return {};
    }
}

QVariant TableRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The actions column lies past the labels and so has no heading.
    if (orientation != Qt::Horizontal || section >= m_labels.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_labels[section];
    return {};
}

int TableRowModel::compareRows(int a, int b, int column) const
{
    // Asks for the sorted column only, so sorting does not paint the rows.
    const std::optional<TableValue>& left = m_rows[a].value(column);
    const std::optional<TableValue>& right = m_rows[b].value(column);
    if (!left || !right)
        return 0;
    return left->compare(*right);
}

} // namespace halix::ui
