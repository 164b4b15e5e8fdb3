/*
 * Shows keyed rows as a table with a footer and a detail panel, either as a split page or as a
 * sortable, searchable one. Rows pass from m_model through m_proxy, which filters and sorts, to
 * m_display, which can hold a no-data row; a tapped index is mapped back through both. start()
 * follows construction: it makes the footer, listens to the sort and search holders and does the
 * first refresh. Delivering pending edits can re-enter the refresh methods, so shared state is
 * changed before such a delivery. Cell widgets and the scroll to an added row wait for queued
 * calls.
 */
#include "pages/abstract/ListPageView.h"

#include "components/Buttons.h"
#include "components/FlowLayout.h"
#include "components/OrvoCombobox.h"
#include "components/PendingReports.h"
#include "components/PlainScrollArea.h"
#include "components/TableCellDelegate.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/TablePageSortingController.h"
#include "pages/abstract/SearchFilters.h"
#include "pages/abstract/TableSearch.h"

#include <QEvent>
#include <QHBoxLayout>

#include <QHeaderView>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace halix::ui {

// Adds 48 for each action and then 5 percent to the whole. Widths 100, 200 and 0 with two actions
// give (300 + 96) * 1.05 = 415.8, which refreshData() rounds up to 416; an automatic column of
// width 0 adds nothing.
double minimumTableWidth(const QList<double>& widths, int actionCount)
{
    double sum = 0;
    for (double w : widths)
        sum += w;
    return (sum + 48.0 * actionCount) * 1.05;
}

ChosenSort chooseSort(const SortingData& stored, const QString& pageTitle, const QList<ColumnShape>& columns)
{
    // A stored choice counts only for the page it was made on and only while its column exists:
    // index 4 on a page of four columns is passed over and the default decides.
    if (stored.pageTitle == pageTitle && stored.columnIndex >= 0 && stored.columnIndex < columns.size())
        return {stored.columnIndex, stored.ascending};
    // The first column marked as default wins; later marks have no effect.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].defaultSort)
            return {i, columns[i].ascending};
    return {};
}

ListPageView::ListPageView(ListShape shape, const PageContext& context) : m_shape(std::move(shape)), m_context(context)
{
    // Replaces the pointer in the page's own copy of the context, so the remembered tab is not
    // shared with the context passed in.
    m_context.detailTab = std::make_shared<int>(0);
    setObjectName(m_shape.split ? QStringLiteral("splitPage") : QStringLiteral("tablePage"));
    m_model = new TableRowModel(this);
    m_proxy = new TableProxyModel(m_model, this);
    m_display = new NoDataModel(m_proxy, this);
    m_delegate = new TableCellDelegate(this);

    auto* frame = tableFrame();
    m_frameColumn = new QVBoxLayout(frame);
    m_frameColumn->setContentsMargins(1, 1, 1, 1);
    m_frameColumn->setSpacing(0);
    m_table = new PageTableView(m_shape.split ? 48 : 64, frame);
    m_table->setModel(m_display);
    m_table->setItemDelegate(m_delegate);
    m_frameColumn->addWidget(m_table, 1);

    if (m_shape.split) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        frame->setFixedWidth(300);
        // A split page has no sorting by heading: chosenSort() is empty for it and applySort()
        // returns at once.
        m_table->horizontalHeader()->setSectionsClickable(false);
        m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        row->addWidget(frame);
        auto* detailFrame = tableFrame(this);
        auto* detailColumn = new QVBoxLayout(detailFrame);
        detailColumn->setContentsMargins(1, 1, 1, 1);
        m_scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::Both, detailFrame);
        detailColumn->addWidget(m_scroll);
        row->addWidget(detailFrame, 1);
    } else {
        m_table->horizontalHeader()->setSortIndicatorShown(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_searchSlot = new QVBoxLayout;
        m_searchSlot->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_searchSlot);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_tableArea = new QVBoxLayout;
        m_tableArea->setContentsMargins(16, 16, 16, 16);
        // The detail slot goes either below the table inside the same frame or, with detailBeside,
        // into a column of its own to the right. Only the second case sets m_sideArea, which is
        // why refreshSearch() tests it.
        if (!m_shape.detailBeside) {
            m_detailSlot = new QVBoxLayout;
            m_detailSlot->setContentsMargins(0, 0, 0, 0);
            m_frameColumn->addLayout(m_detailSlot);
        }
        m_tableArea->addWidget(frame);
        row->addLayout(m_tableArea, 1);
        if (m_shape.detailBeside) {
            m_sideArea = new QVBoxLayout;
            m_sideArea->setContentsMargins(0, 16, 16, 16);
            m_detailSlot = new QVBoxLayout;
            m_detailSlot->setContentsMargins(0, 0, 0, 0);
            m_sideArea->addLayout(m_detailSlot);
            row->addLayout(m_sideArea);
        }
        column->addLayout(row, 1);
        QObject::connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                         [this](int section) { headingTapped(section); });
    }

    // The filter is given row numbers of m_model, not of the sorted view, so it can look up the
    // stored row directly.
    m_model->setFilter([this](int row) { return searchKeepsRow(m_model->storedRow(row)); });
    QObject::connect(m_table, &QAbstractItemView::clicked, this,
                     [this](const QModelIndex& index) { indexTapped(index); });
    // Rows that appear or move in the view may lack their cell widgets; each of these signals asks
    // for a placement, and schedulePlacement() merges the requests.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(m_display, signal, this, [this] { schedulePlacement(); });
    QObject::connect(m_display, &QAbstractItemModel::layoutChanged, this, [this] { schedulePlacement(); });
    QObject::connect(m_display, &QAbstractItemModel::modelReset, this, [this] { schedulePlacement(); });
}

ListPageView::~ListPageView()
{
    // Nothing follows the holders any more; then the record's last edits are delivered. The
    // search text is not: the search state already belongs to the next page.
    m_subscriptions.clear();
    if (m_detail)
        flushPendingReports(m_detail);
}

void ListPageView::start()
{
    // The footer comes before the first refresh because applySelection() enables or disables its
    // delete button. A footer without that button leaves m_delete null, which applySelection()
    // allows for.
    m_footer = makeFooter();
    m_frameColumn->addWidget(m_footer);
    m_delete = m_footer->findChild<QPushButton*>(QStringLiteral("deleteButton"));
    // The search slot and table area exist only on a page that is not split, so refreshSearch()
    // must not run for a split one.
    if (!m_shape.split) {
        keep(ref().get(tablePageSortingControllerProvider).listen([this] { applySort(); }));
        keep(ref().get(tablePageSearchControllerProvider).listen([this] { refreshSearch(); }));
    }
    refreshData();
    if (!m_shape.split)
        refreshSearch();
    refreshSelection();
}

// Lists the rows of m_model in the order shown, without those filtered out. If the proxy shows
// model rows 2, 0 and 3, the result is 2, 0, 3.
QList<int> ListPageView::shownSourceRows() const
{
    QList<int> rows;
    rows.reserve(m_proxy->rowCount());
    for (int i = 0; i < m_proxy->rowCount(); ++i)
        rows.append(m_proxy->mapToSource(m_proxy->index(i, 0)).row());
    return rows;
}

void ListPageView::refreshData()
{
    const QList<ColumnShape> columns = columnShapes();
    m_columns = columns; // a fill starts from the sort they give
    QList<TableRow> rows = prepareRows();
    // Asked after prepareRows(), so that a fill begun there is seen and the prepared rows are not
    // set on top of it.
    const bool filling = fillSort().has_value();
    QStringList labels;
    QList<bool> widgetColumns;
    m_hasWidgetColumns = false;
    for (const ColumnShape& column : columns) {
        labels.append(column.label);
        widgetColumns.append(column.widget);
        m_hasWidgetColumns = m_hasWidgetColumns || column.widget;
    }
    const int headerActions = headerActionCount();
    m_model->setColumns(labels, widgetColumns, headerActions > 0);
    // A fill brings its rows itself; until then the rows shown stay.
    const QList<int> changed = filling ? QList<int>() : m_model->setRows(std::move(rows));
    commitRows();
    // placeCellWidgets() skips a cell that already has a widget, so those of changed rows are
    // dropped here to be built again from the new record.
    clearCellWidgets(changed);
    schedulePlacement();

    QList<double> widths;
    QList<int> automatic;
    for (int i = 0; i < columns.size(); ++i) {
        widths.append(columns[i].width);
        // A width of zero or less marks an automatic column, which shares the room left over
        // instead of being resized below.
        if (columns[i].width <= 0)
            automatic.append(i);
    }
    // The shares first: resizing a section may resize the viewport, which shares the room again.
    m_automaticColumns = automatic;
    m_actionsWidth = headerActions > 0 ? TableCellDelegate::actionsWidth(headerActions) : 0;
    if (m_shape.split)
        m_table->setAutomaticColumns(std::nullopt, 0);
    else
        m_table->setAutomaticColumns(automatic, m_actionsWidth);
    auto* header = m_table->horizontalHeader();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width > 0) {
            header->setSectionResizeMode(i, QHeaderView::Interactive);
            // Compares whole pixels, as the header stores them: a width of 120.5 matches a section
            // of 120 and is not resized again.
            if (header->sectionSize(i) != int(columns[i].width))
                header->resizeSection(i, int(columns[i].width));
        }
    }
    if (m_shape.split) {
        header->setStretchLastSection(true);
    } else {
        m_minimumWidth = minimumTableWidth(widths, headerActions);
        m_table->setMinimumContentWidth(int(std::ceil(m_minimumWidth)));
        applySort();
    }
    refreshSelection();
    if (const auto before = m_shownLabels.noteAndCompare(labels))
        followRenamedColumns(*before, labels);
}

void ListPageView::changeEvent(QEvent* event)
{
    // The headings come from columnShapes(), so a new language needs a full refresh, which also
    // detects the renamed labels.
    if (event->type() == QEvent::LanguageChange)
        refreshData();
    QWidget::changeEvent(event);
}

// After a language change the search keeps its columns under their new labels, and an open
// bar offers the new ones.
void ListPageView::followRenamedColumns(const QStringList& before, const QStringList& after)
{
    if (!m_shape.searchable)
        return;
    // The open bar gets the new labels before the search state is renamed: the state's listener
    // runs refreshSearch(), which then selects among labels the bar already offers.
    if (m_searchBar) {
        for (SearchFilters* filters : m_searchBar->findChildren<SearchFilters*>()) {
            SearchFilters::Values values;
            for (const auto& [label, entry] : filters->values()) {
                const QString renamed = renamedColumn(label, before, after);
                values.append({renamed, ComboboxValue::Simple(renamed)});
            }
            filters->setValues(values);
        }
    }
    renameSearchedColumns(ref(), before, after);
}

ChosenSort ListPageView::chosenSort() const
{
    if (m_shape.split)
        return {};
    // Reads m_columns, so refreshData() must store the new columns before anything asks for the
    // sort.
    return chooseSort(ref().get(tablePageSortingControllerProvider).get(), m_shape.title, m_columns);
}

void ListPageView::appendRows(QList<TableRow> rows, QHash<QString, int>& seen)
{
    // Read before the rows go in: the first batch turns an empty table into a filled one, and the
    // automatic columns are shared out again for it.
    const bool first = m_model->rowCount() == 0;
    m_model->appendRows(std::move(rows), seen);
    schedulePlacement();
    if (first && !m_shape.split)
        m_table->setAutomaticColumns(m_automaticColumns, m_actionsWidth);
    // The selected row may have arrived only with this batch; until then shownIndex() had no row
    // to find for its key.
    refreshSelection();
}

void ListPageView::applySort()
{
    if (m_shape.split)
        return;
    const ChosenSort sort = chosenSort();
    const Qt::SortOrder order = sort.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Compares with what the proxy holds, so a refresh that leaves the sort alone does not sort
    // again.
    const bool resort = m_proxy->sortColumn() != sort.column || m_proxy->sortOrder() != order;
    // With a fill under way, only the fill's own sort matters: one running on column 2 ascending
    // restarts when column 2 descending is chosen. Without one, a restart needs a changed sort,
    // rows in the model and the consent of fillsToSort().
    if (const auto fill = fillSort(); fill ? fill->column != sort.column || fill->ascending != sort.ascending
                                           : resort && m_model->rowCount() > 0 && fillsToSort(sort)) {
        // A fill adds its rows in its own order: it starts again in the new one. A long table is
        // filled again in it rather than sorted in one turn.
        restartFill();
        return;
    }
    m_markedColumn = sort.column;
    m_markedAscending = sort.ascending;
    // When the shown order is to be kept, the heading is still marked below but the rows stay
    // where they are.
    if (resort && !keepsShownOrder())
        m_proxy->sort(sort.column, order);
    auto* header = m_table->horizontalHeader();
    // A section of -1 makes the header show no sort mark.
    if (sort.column >= 0)
        header->setSortIndicator(sort.column, order);
    else
        header->setSortIndicator(-1, Qt::AscendingOrder);
}

void ListPageView::headingTapped(int section)
{
    if (section < 0 || section >= m_columns.size())
        return;
    // A tap on the marked column flips it, and any other column starts ascending: with column 1
    // marked ascending, tapping 1 gives descending and tapping 3 gives 3 ascending.
    const bool ascending = section == m_markedColumn ? !m_markedAscending : true;
    const ColumnShape& column = m_columns[section];
    // The header moves its sort mark by itself on a click, so a column that cannot be sorted needs
    // the mark put back.
    if (!column.sortable || !column.hasValue) {
        applySort(); // keeps the mark where it was
        return;
    }
    // The title is stored with the choice, so that chooseSort() on a page with another title
    // ignores it.
    ref().get(tablePageSortingControllerProvider).set(SortingData{section, ascending, m_shape.title});
    applySort();
}

void ListPageView::refreshSearch()
{
    const SearchData& state = ref().get(tablePageSearchControllerProvider).get();
    const bool show = m_shape.searchable && state.toggle;
    if (show != bool(m_searchBar)) {
        if (m_searchBar) {
            // A text typed just before the bar hides still filters.
            QPointer<QWidget> bar = m_searchBar;
            // Cleared before the flush, because a delivered text changes the search state and can
            // re-enter this method, which must then find no bar to remove. The QPointer covers a
            // bar destroyed in the meantime.
            m_searchBar = nullptr;
            flushPendingReports(bar);
            delete bar;
        }
        if (show && !m_searchBar) {
            m_searchBar = new SearchBar(makeSearchWidgets(), this);
            m_searchSlot->addWidget(m_searchBar);
        }
        m_tableArea->setContentsMargins(16, show ? 8 : 16, 16, 16);
        if (m_sideArea)
            m_sideArea->setContentsMargins(0, show ? 8 : 16, 16, 16);
    } else if (show) {
        // The chosen columns follow the state (the box reports its own changes there).
        for (SearchFilters* filters : m_searchBar->findChildren<SearchFilters*>())
            if (QStringList(filters->selected()) != state.columns)
                filters->setSelected(state.columns);
    }
    // Only the text and the columns filter; the bar's visibility does not.
    const SearchData filter{false, state.search, state.columns};
    if (m_filtered != filter) {
        m_filtered = filter;
        m_proxy->refilter();
    }
}

void ListPageView::runAdd(const std::function<void()>& add)
{
    // Noted before add() runs, since add() may change the selection at once; refreshSelection()
    // takes a key that differs from this one as the added row.
    m_addedFrom = selectedKey();
    add();
}

QModelIndex ListPageView::shownIndex(const QString& key) const
{
    // Follows the key through the model, the proxy and the display. The result is invalid when the
    // model has no such key, so callers check it before use.
    const int row = m_model->rowOfKey(key);
    return row < 0 ? QModelIndex() : m_display->fromSource(m_proxy->mapFromSource(m_model->index(row, 0)));
}

void ListPageView::refreshSelection()
{
    const std::optional<QString> key = selectedKey();
    m_model->setSelectedKey(key);
    m_table->keepInView(key ? shownIndex(*key) : QModelIndex());
    // All must hold: an add was started, a row is selected, it is not the one selected before, and
    // it is already shown. With "a" selected before the add, "b" counts once its row is in the
    // table; until then m_addedFrom stays set for a later refresh.
    const bool added = m_addedFrom && key && key != *m_addedFrom && shownIndex(*key).isValid();
    // Reset before applySelection(), which can come back here through a flush and would otherwise
    // queue the scroll twice.
    if (added)
        m_addedFrom.reset();
    applySelection(key);
    if (!added)
        return;
    // Once the detail panel is shown and the page laid out again: a table shortened after the
    // scroll would lose the row.
    QMetaObject::invokeMethod(
        this,
        [this, row = *key] {
            // Looked up again by key, because the rows may have moved or gone by the time the
            // queued call runs.
            if (const QModelIndex shown = shownIndex(row); shown.isValid())
                m_table->reveal(shown);
        },
        Qt::QueuedConnection);
}

void ListPageView::applySelection(std::optional<QString> key)
{
    if (m_delete)
        m_delete->setEnabled(key.has_value());
    // The same key with a panel in place needs nothing new; rebuilding would throw away the state
    // of the panel's fields on every refresh.
    if (m_detailKey && *m_detailKey == key && m_detail)
        return; // the panel follows its record itself
    // The new panel takes the old one's place and shows at once: the page is laid out with it
    // alone, never with no panel (the table would take the whole height and its scroll fall back
    // to the top) nor with both (the window would grow).
    const QPointer<QWidget> old = std::exchange(m_detail, nullptr);
    if (old) {
        old->hide();
        // The old panel's pending edits go to its record first; they may change the rows and
        // come back here, which then builds the new panel.
        m_detailKey.reset();
        flushPendingReports(old);
        // Read again, since the delivered edits may have changed the selection that was passed in.
        key = selectedKey();
    }
    // Skipped when the flush re-entered this method and the nested call has already built the
    // panel.
    if (!m_detail) {
        // A panel that opens shows its first tab; one that follows another record keeps the tab.
        if (!m_detailOpen)
            *m_context.detailTab = 0;
        m_detailOpen = key.has_value();
        m_detailKey = key;
        m_detail = makeDetail(key.has_value());
        if (m_shape.split)
            m_scroll->setWidget(m_detail);
        else
            m_detailSlot->addWidget(m_detail);
        m_detail->show();
    }
    // The old panel goes last, after its successor is in place. The QPointer is null if the panel
    // was destroyed on the way, and deleting null does nothing.
    delete old;
}

QWidget* ListPageView::tableFooter(std::function<void()> search, std::function<void()> add,
                                   const QList<QWidget*>& extra)
{
    // Made without a parent; the layout it is added to gives it one. A null `search` or `add`
    // leaves its button visible but without effect.
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("tableFooter"));
    // A wrap from the left: 16 between buttons and at the sides, 8 between runs and above and
    // below (each button padded by half of that).
    auto* row = new FlowLayout(footer, FlowLayout::Spread::Start, 8, 4);
    row->setContentsMargins(8, 4, 8, 4);
    row->setRowAlignment(Qt::AlignVCenter);
    if (m_shape.searchable) {
        auto* button = new LabeledActionButton(QStringLiteral("shared.search"), true, SVGIcon::magnifying_glass,
                                               color(colors::primary), footer);
        button->setObjectName(QStringLiteral("searchButton"));
        if (search)
            connect(button, &LabeledActionButton::tapped, this, std::move(search));
        row->addWidget(button);
    }
    if (m_shape.editable) {
        auto* addButton =
            new LabeledActionButton(QStringLiteral("shared.add"), true, SVGIcon::add, color(colors::success), footer);
        addButton->setObjectName(QStringLiteral("addButton"));
        // The add goes through runAdd(), so that the new row can be recognised and scrolled to.
        if (add)
            connect(addButton, &LabeledActionButton::tapped, this, [this, add = std::move(add)] { runAdd(add); });
        row->addWidget(addButton);
        auto* remove = new LabeledActionButton(QStringLiteral("shared.delete"), true, SVGIcon::trash,
                                               color(colors::error), footer);
        // start() finds the button by this name to switch it with the selection.
        remove->setObjectName(QStringLiteral("deleteButton"));
        connect(remove, &LabeledActionButton::tapped, this, [this] { deletePressed(); });
        row->addWidget(remove);
    }
    for (QWidget* widget : extra)
        row->addWidget(widget);
    const bool lined = m_shape.searchable || m_shape.editable || !extra.isEmpty();
    footer->setAttribute(Qt::WA_StyledBackground);
    // The application style sheet draws the top line of a lined footer.
    footer->setProperty("lined", lined);
    // A style sheet rule that depends on a property is not evaluated again when the property
    // changes, so the style is applied anew.
    footer->style()->unpolish(footer);
    footer->style()->polish(footer);
    return footer;
}

void ListPageView::indexTapped(const QModelIndex& index)
{
    if (m_delegate->takeConsumedTap())
        return; // an action or a cell of its own took the tap
    // The user picks a row now: an add under way no longer moves the table.
    m_addedFrom.reset();
    if (!index.isValid() || m_display->isNoDataRow(index.row()))
        return;
    // Undoes both mappings, display to proxy and proxy to model, as rowTapped() expects a row of
    // m_model.
    const QModelIndex source = m_proxy->mapToSource(m_display->toSource(index));
    if (source.isValid())
        rowTapped(source.row());
}

void ListPageView::schedulePlacement()
{
    // Several changes in one turn lead to one placement: a removal followed by two insertions
    // queues a single call.
    if (!m_hasWidgetColumns || m_placementPending)
        return;
    m_placementPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before placing, so that a change caused by the placement itself can queue
            // another.
            m_placementPending = false;
            placeCellWidgets();
        },
        Qt::QueuedConnection);
}

void ListPageView::placeCellWidgets()
{
    if (!m_hasWidgetColumns)
        return;
    for (int r = 0; r < m_display->rowCount(); ++r) {
        const QModelIndex shown = m_display->index(r, 0);
        // The no-data row takes widgets off its cells and ends the loop; it has no record behind
        // it to map to.
        if (m_display->isNoDataRow(r)) {
            for (int c = 0; c < m_columns.size(); ++c)
                if (m_table->indexWidget(m_display->index(r, c)))
                    m_table->setIndexWidget(m_display->index(r, c), nullptr);
            break;
        }
        const int sourceRow = m_proxy->mapToSource(m_display->toSource(shown)).row();
        for (int c = 0; c < m_columns.size(); ++c) {
            if (!m_columns[c].widget)
                continue;
            const QModelIndex cell = m_display->index(r, c);
            // Widgets already in place are kept, so repeated placements fill only the gaps.
            if (m_table->indexWidget(cell))
                continue;
            QWidget* content = makeCellWidget(sourceRow, c);
            // A null result leaves the cell without a widget, and the next placement asks for it
            // again.
            if (!content)
                continue;
            auto* box = new QWidget;
            auto* line = new QHBoxLayout(box);
            line->setContentsMargins(16, 0, 16, 0);
            line->addWidget(content, 1, Qt::AlignVCenter);
            // The table takes ownership of the box, and with it of the content.
            m_table->setIndexWidget(cell, box);
        }
    }
}

void ListPageView::clearCellWidgets(const QList<int>& sourceRows)
{
    if (!m_hasWidgetColumns)
        return;
    for (int sourceRow : sourceRows) {
        const QModelIndex shown = m_proxy->mapFromSource(m_model->index(sourceRow, 0));
        // A changed row that is filtered out has no shown cell to clear.
        if (!shown.isValid())
            continue;
        // The proxy's row number is used on m_display as it is, so both must number the data rows
        // alike. Setting null makes the table drop the old widget.
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].widget)
                m_table->setIndexWidget(m_display->index(shown.row(), c), nullptr);
    }
}

} // namespace halix::ui
