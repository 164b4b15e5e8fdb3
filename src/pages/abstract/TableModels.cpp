/*
 * Puts a list page's records on screen as a table. A proxy sorts and filters the source rows, a
 * second model stands before another model and shows one row of its own when that model has none,
 * and a header and table view draw and size the result. The second model passes each change on as
 * a begin step and an end step, with flags set in the first and used up in the second. The view
 * works in the same two steps: it notes where the kept row stands before a change and scrolls
 * after it through one queued call. Column widths are measured first and then shared out, again at
 * each resize.
 */
#include "pages/abstract/TableModels.h"

#include "components/Kit.h"
#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace halix::ui {

// The source is also kept under its own type, since lessThan and filterAcceptsRow ask it for
// compareRows, listPosition and keepsRow, which a plain item model does not have.
TableProxyModel::TableProxyModel(TableModelBase* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(source);
    // Inserted and changed rows take their sorted place and pass the filter again.
    setDynamicSortFilter(true);
}

// Rows with equal values fall back on their place in the list, so that they keep the list's order
// in both directions. Example: equal rows at positions 2 and 5 in a descending sort; Qt asks
// lessThan(row at 5, row at 2), a > b holds as 5 > 2, and the row at 2 comes first, just as it
// does ascending.
bool TableProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (const int c = m_source->compareRows(left.row(), right.row(), left.column()); c != 0)
        return c < 0;
    // A descending sort asks whether right comes before left.
    const qsizetype a = m_source->listPosition(left.row());
    const qsizetype b = m_source->listPosition(right.row());
    return sortOrder() == Qt::AscendingOrder ? a < b : a > b;
}

// The answer is taken when the proxy filters, so a change in what keepsRow returns shows only
// after the filter is run again or the row reports a change.
bool TableProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return m_source->keepsRow(sourceRow);
}

NoDataModel::NoDataModel(QAbstractItemModel* source, QObject* parent) : QAbstractTableModel(parent), m_source(source)
{
    connectSource();
}

// Row and column numbers are the same on both sides, so most signals pass straight through. The
// exception is an empty source, for which this model still counts one row: going from or to empty
// must announce one row fewer than the source does, and report row 0 as changed instead.
void NoDataModel::connectSource()
{
    QAbstractItemModel* source = m_source;
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent.isValid())
                    return;
                // Asked before the insertion, while the source still has its old count. Example:
                // three rows into an empty source arrive as 0 to 2; rows 1 to 2 are announced as
                // new and row 0 as changed. A single row gives from 1 and to 0, so nothing is
                // begun and only the change of row 0 is sent.
                m_fromEmpty = m_source->rowCount() == 0;
                // Into an empty source: the no-data row becomes the first new row.
                const int from = m_fromEmpty ? 1 : first;
                const int to = m_fromEmpty ? last - first : last;
                m_rowsBegun = to >= from;
                if (m_rowsBegun)
                    beginInsertRows({}, from, to);
            });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int, int) {
        if (parent.isValid())
            return;
        // Ends only what was begun: an end without its begin would break the model's bookkeeping.
        // The exchange also clears the flag for the next change.
        if (std::exchange(m_rowsBegun, false))
            endInsertRows();
        // Sent after the insertion has ended, when row 0 already reads from the source. Without
        // columns there would be no valid index to report.
        if (std::exchange(m_fromEmpty, false) && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(0, columnCount() - 1));
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent.isValid())
                    return;
                // True when the removal takes all the rows. Example: rows 0 to 4 of five; rows 1
                // to 4 are announced as removed and row 0 stays to become the no-data row.
                // Removing the only row gives from 1 and last 0, so no removal is begun.
                m_toEmpty = last - first + 1 == m_source->rowCount();
                // Down to none: the first row stays as the no-data row.
                const int from = m_toEmpty ? 1 : first;
                m_rowsBegun = last >= from;
                if (m_rowsBegun)
                    beginRemoveRows({}, from, last);
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int, int) {
        if (parent.isValid())
            return;
        if (std::exchange(m_rowsBegun, false))
            endRemoveRows();
        if (std::exchange(m_toEmpty, false) && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(0, columnCount() - 1));
    });
    // A move leaves the count as it is, so the source cannot become empty or filled here and the
    // numbers need no adjusting.
    connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                beginMoveRows({}, first, last, {}, destination);
            });
    connect(source, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                // Announced first, so that persistent indexes which listeners create in answer are
                // in the list taken next. Each is paired with a persistent index of the source,
                // which the source itself moves along while it reorders.
                Q_EMIT layoutAboutToBeChanged({}, hint);
                m_layoutBefore = persistentIndexList();
                m_layoutSource.clear();
                for (const QModelIndex& index : std::as_const(m_layoutBefore))
                    m_layoutSource.append(QPersistentModelIndex(toSource(index)));
            });
    connect(source, &QAbstractItemModel::layoutChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                QModelIndexList after;
                after.reserve(m_layoutSource.size());
                // An index whose source row still exists goes to that row's new number, one on the
                // no-data row stays where it is, and one whose row is gone becomes invalid. Both
                // lists run in step, so position i means the same index in each.
                for (qsizetype i = 0; i < m_layoutSource.size(); ++i) {
                    const QPersistentModelIndex& moved = m_layoutSource[i];
                    after.append(moved.isValid()                        ? index(moved.row(), moved.column())
                                 : isNoDataRow(m_layoutBefore[i].row()) ? m_layoutBefore[i]
                                                                        : QModelIndex());
                }
                changePersistentIndexList(m_layoutBefore, after);
                m_layoutBefore.clear();
                m_layoutSource.clear();
                Q_EMIT layoutChanged({}, hint);
            });
    connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertColumns({}, first, last); });
    connect(source, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveColumns({}, first, last); });
    connect(source, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                Q_EMIT dataChanged(fromSource(from), fromSource(to), roles);
            });
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

// While waiting, an empty table shows a blank row rather than the no-data text. The flag is stored
// in every case, but a repaint is asked for only when it really changed and row 0 is the no-data
// row.
void NoDataModel::setWaiting(bool waiting)
{
    if (std::exchange(m_waiting, waiting) == waiting || m_source->rowCount() > 0 || columnCount() == 0)
        return;
    Q_EMIT dataChanged(index(0, 0), index(0, columnCount() - 1));
}

// The no-data row has no counterpart in the source and gives an invalid index; callers must expect
// that.
QModelIndex NoDataModel::toSource(const QModelIndex& index) const
{
    if (!index.isValid() || isNoDataRow(index.row()))
        return {};
    return m_source->index(index.row(), index.column());
}

QModelIndex NoDataModel::fromSource(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return this->index(index.row(), index.column());
}

// At least 1 at the top level, even for an empty source, so this count cannot tell whether there
// are records. Under a valid parent it is 0, as a table has no child rows.
int NoDataModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return std::max(1, m_source->rowCount());
}

int NoDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source->columnCount();
}

QVariant NoDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The no-data row is answered here and never reaches the source. Its text stands in a single
    // column, under the display role and the text role alike; its other cells stay blank, and the
    // centring holds for each column.
    if (isNoDataRow(index.row())) {
        if (index.column() == noDataColumn() && !m_waiting &&
            (role == Qt::DisplayRole || role == TableModelBase::kTextRole))
            return getTranslation(QStringLiteral("shared.no_data"));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    return m_source->data(toSource(index), role);
}

QVariant NoDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source->headerData(section, orientation, role);
}

// The no-data row is enabled but not selectable, as it stands for no record.
Qt::ItemFlags NoDataModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || isNoDataRow(index.row()))
        return Qt::ItemIsEnabled;
    return m_source->flags(toSource(index));
}

namespace {
// Shared by shownLabel, wholeLabelWidth and paintSection, which must agree: were one to reckon
// with other measures or another font, labels would run into the arrow or be cut too early.
constexpr int kHeadingPadding = 16;
constexpr int kMarkWidth = 12;
constexpr int kMarkGap = 8;
} // namespace

QFont PageHeaderView::labelFont()
{
    return appFont(18, true);
}

PageHeaderView::PageHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("pageTableHeader"));
}

// Example: a section 150 wide leaves 150 - 32 = 118 for its label, and 98 when it also carries the
// sort arrow. A section narrower than its padding counts as no room rather than a negative one.
QString PageHeaderView::shownLabel(const QString& label, int width, bool marked)
{
    const int room = width - 2 * kHeadingPadding - (marked ? kMarkGap + kMarkWidth : 0);
    return QFontMetrics(labelFont()).elidedText(label, Qt::ElideRight, std::max(0, room));
}

// Room for the arrow is counted even on an unsorted column, so that sorting by it later does not
// cut its label. Example: a label of 100 needs 100 + 32 + 20 = 152.
int PageHeaderView::wholeLabelWidth(const QString& label)
{
    return QFontMetrics(labelFont()).horizontalAdvance(label) + 2 * kHeadingPadding + kMarkGap + kMarkWidth;
}

// Draws the whole section without the base class, so background, label and arrow all come from
// here. The painter's state is saved and restored because the header uses the same painter for its
// other sections.
void PageHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, color(colors::darkSlate));
    const QString label = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const bool marked = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    const QString shown = shownLabel(label, rect.width(), marked);
    const QColor ink = color(colors::lightGrey);
    painter->setFont(labelFont());
    painter->setPen(ink);
    const QRect text = rect.adjusted(kHeadingPadding, 0, -kHeadingPadding, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    // The middle of the arrow. Example: with the text starting at 16 and a label 60 wide, x is 16
    // + 60 + 8 + 6 = 90, and the head reaches from 85 to 95.
    if (marked) {
        // An arrow up for ascending, down for descending, just after the label.
        const int x = text.left() + QFontMetrics(labelFont()).horizontalAdvance(shown) + kMarkGap + kMarkWidth / 2;
        const double top = rect.center().y() - 6.0;
        const double bottom = rect.center().y() + 6.0;
        const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
        const QPointF head(x, up ? top : bottom);
        // Painter coordinates grow downwards: the barbs lie 5 below the tip of an upward arrow and
        // 5 above that of a downward one.
        const double back = up ? 5.0 : -5.0;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawLine(QPointF(x, top), QPointF(x, bottom));
        painter->drawPolyline(
            QPolygonF{head + QPointF(-kMarkWidth / 2.0 + 1, back), head, head + QPointF(kMarkWidth / 2.0 - 1, back)});
    }
    painter->restore();
}

PageTableView::PageTableView(int rowHeight, QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("pageTable"));
    setHorizontalHeader(new PageHeaderView(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(48);
    // Also the lower bound of each shared column in applyColumnWidths.
    horizontalHeader()->setDefaultSectionSize(150);
    // The starting state only: applyColumnWidths switches this off when the table is narrower than
    // its content or has automatic columns.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void PageTableView::setMinimumContentWidth(int width)
{
    m_minimumContent = width;
    applyColumnWidths();
}

// Delivers the pending layout requests of all widgets at once, then does the table's own delayed
// layout. Row positions read or scrolled to afterwards are the final ones, not those from before
// the change.
void PageTableView::settle()
{
    // The page takes its new layout first: a table shortened after the scroll would lose it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    executeDelayedItemsLayout();
}

void PageTableView::reveal(const QModelIndex& index)
{
    settle();
    scrollTo(index);
}

// The previous model's connections are dropped first, or its changes would go on moving this view.
// The signals sent before a change are the ones used, because afterwards the row's old place can
// no longer be measured.
void PageTableView::setModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_modelChanges))
        disconnect(connection);
    m_modelChanges.clear();
    QTableView::setModel(model);
    if (!model)
        return;
    const auto note = [this] { noteKeptRow(viewport()->size()); };
    m_modelChanges = {connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, note),
                      connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, note),
                      connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, note),
                      connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, note)};
}

// An invalid index ends the following. Naming the same row again keeps a place already noted for
// it, so a change under way is still followed.
void PageTableView::keepInView(const QModelIndex& index)
{
    if (m_kept == index)
        return;
    m_kept = index;
    m_keptBefore.reset(); // where another row stood
}

// The viewport already has its new size when this event arrives, hence the event's old size. At
// the first resize that size is invalid and nothing is noted.
bool PageTableView::viewportEvent(QEvent* event)
{
    // Before the view takes its new height, which may clamp the scroll.
    if (event->type() == QEvent::Resize)
        noteKeptRow(static_cast<QResizeEvent*>(event)->oldSize());
    return QTableView::viewportEvent(event);
}

// The first note counts: until followKeptRow has used it, further changes leave it alone, so a
// burst of them is measured against the place before the first.
void PageTableView::noteKeptRow(const QSize& viewportSize)
{
    if (m_keptBefore || !m_kept.isValid() || !viewportSize.isValid())
        return;
    const QRect row = visualRect(m_kept);
    // A row partly in view counts as seen. Example: in a view 300 high, a row from 280 to 319 is
    // followed, while one starting at 300 is not.
    if (row.bottom() < 0 || row.top() >= viewportSize.height())
        return; // scrolled away by the user: it stays away
    m_keptBefore = KeptPlace{row.top(), viewportSize.height()};
    // One queued call serves the whole burst, and runs only once control is back in the event
    // loop, when the change is complete.
    if (!std::exchange(m_followPending, true))
        QMetaObject::invokeMethod(
            this, [this] { followKeptRow(); }, Qt::QueuedConnection);
}

void PageTableView::followKeptRow()
{
    m_followPending = false;
    settle();
    // Taken after settling, so that a resize caused by the settling itself does not replace the
    // earlier note.
    const std::optional<KeptPlace> before = std::exchange(m_keptBefore, std::nullopt);
    if (!before || !m_kept.isValid())
        return;
    const QRect row = visualRect(m_kept);
    const int height = viewport()->height();
    if (row.top() >= 0 && row.bottom() < height)
        return;
    // Reached only when the row is not wholly in view. Example: a row noted at 280 in a view 300
    // high and still there was cut before, and stays so; if the view shrinks to 250, the row is
    // scrolled back in.
    if (row.top() == before->top && height == before->viewHeight)
        return; // nothing moved it: it stays where the user left it
    // scrollTo may also move sideways to the index's column; putting the old value back leaves
    // only the vertical movement.
    const int x = horizontalScrollBar()->value();
    scrollTo(m_kept);
    horizontalScrollBar()->setValue(x);
}

// No list means fixed widths with the last column filling up; an empty list still means automatic,
// with the last column taking the room. Measuring comes first because applyColumnWidths reads the
// measured widths.
void PageTableView::setAutomaticColumns(std::optional<QList<int>> columns, int actionsWidth)
{
    m_automatic = std::move(columns);
    m_actionsWidth = actionsWidth;
    measureAutomaticColumns();
    applyColumnWidths();
}

void PageTableView::measureAutomaticColumns()
{
    // A long text makes its column wide up to this bound, and is cut past it.
    constexpr int kWidestContent = 400;
    m_contentWidths.clear();
    if (!m_automatic || !model())
        return;
    QHeaderView* header = horizontalHeader();
    // Only the rows in view are read (a screenful while the view is not laid out yet), so that a
    // long list costs no more than a short one.
    constexpr int kScreenful = 13;
    const int rows = model()->rowCount();
    // rowAt gives -1 where no row lies, so a table whose rows end above the bottom edge takes the
    // second way to `last`: five rows give min(5, 0 + 13) = 5.
    const int first = std::max(0, rowAt(0));
    const int lastShown = viewport()->height() > 0 ? rowAt(viewport()->height() - 1) : -1;
    const int last = lastShown >= 0 ? lastShown + 1 : std::min(rows, first + kScreenful);
    ensurePolished(); // the style sheet's font and padding
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int column : *m_automatic) {
        if (column < 0 || column >= header->count())
            continue;
        int needed = PageHeaderView::wholeLabelWidth(model()->headerData(column, Qt::Horizontal).toString());
        for (int row = first; row < last; ++row) {
            const QModelIndex index = model()->index(row, column);
            // A cell with a widget is measured by that widget, since the delegate's size hint
            // knows nothing of it.
            const QWidget* widget = indexWidget(index);
            needed = std::max(needed, widget ? widget->sizeHint().width()
                                             : itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        m_contentWidths.insert(column, std::min(needed, kWidestContent));
    }
}

// The measured content widths are used again as they are; only the room to share is new.
void PageTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

// Sets a width only where it differs from the present one, so that a call which changes nothing
// sets off no new layout.
void PageTableView::applyColumnWidths()
{
    QHeaderView* header = horizontalHeader();
    const int count = header->count();
    if (count == 0)
        return;
    if (!m_automatic) {
        const bool narrow = m_minimumContent > 0 && viewport()->width() < m_minimumContent;
        // Equal means the stretch is the reverse of what is wanted. It must be off before the last
        // section gets a width of its own. Example: minimum 800, view 600, other columns 500: the
        // last becomes 300 and the table scrolls sideways.
        if (header->stretchLastSection() == narrow)
            header->setStretchLastSection(!narrow);
        if (!narrow)
            return;
        int others = 0;
        for (int i = 0; i < count - 1; ++i)
            others += header->sectionSize(i);
        const int last = std::max(header->minimumSectionSize(), m_minimumContent - others);
        if (header->sectionSize(count - 1) != last)
            header->resizeSection(count - 1, last);
        return;
    }
    if (header->stretchLastSection())
        header->setStretchLastSection(false);
    const int actionsColumn = m_actionsWidth > 0 ? count - 1 : -1;
    QList<int> shared;
    for (int column : *m_automatic)
        if (column >= 0 && column < count && column != actionsColumn)
            shared.append(column);
    // With no usable automatic column the last one takes the room, even if it is the actions
    // column, which then does not get its fixed width.
    if (shared.isEmpty())
        shared.append(count - 1);
    else if (actionsColumn >= 0 && header->sectionSize(actionsColumn) != m_actionsWidth)
        header->resizeSection(actionsColumn, m_actionsWidth);
    // Summed after the actions column has its width, which counts as taken.
    int taken = 0;
    for (int i = 0; i < count; ++i)
        if (!shared.contains(i))
            taken += header->sectionSize(i);
    const int room = std::max(viewport()->width(), m_minimumContent) - taken;
    // Example: a room of 500 for three columns gives 166, 166 and 168. A room of 400 gives 133,
    // 133 and 134, each raised to 150, so the table grows past the room and scrolls. What one
    // column takes beyond its share is not deducted from the others.
    for (qsizetype k = 0; k < shared.size(); ++k) {
        // Equal shares, the last one taking what the division leaves, none below the medium width
        // or what its texts need.
        const int share = k + 1 < shared.size() ? room / int(shared.size())
                                                : room - room / int(shared.size()) * int(shared.size() - 1);
        const int width = std::max({header->defaultSectionSize(), m_contentWidths.value(shared[k]), share});
        if (header->sectionSize(shared[k]) != width)
            header->resizeSection(shared[k], width);
    }
}

QWidget* tableFrame(QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("tableFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    return frame;
}

QColor selectedRowColor()
{
    // The theme's secondary heading colour: a light tone of the primary blue.
    return QColor(0xD3, 0xE4, 0xF6);
}

} // namespace halix::ui
