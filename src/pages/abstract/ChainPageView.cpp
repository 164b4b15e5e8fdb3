/*
 * Lays out a tree page and keeps it in step with the state holders. The constructor builds the
 * list, footer, chain row and detail slot, then subscribes; a change in a followed holder runs
 * refresh(), which reads the state again region by region. Taps change no widget directly: tapRow
 * and tapChain hand the item to the page, and the effect comes back through the subscriptions.
 * Copies of the shown items are kept, for the list to turn a row into an item and for the chain to
 * skip needless rebuilding.
 */
#include "pages/abstract/ChainPageView.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/FlowLayout.h"
#include "components/IconPainter.h"
#include "components/LanguageFollower.h"
#include "components/OrvoTextField.h"
#include "components/PendingReports.h"
#include "components/PlainScrollArea.h"
#include "components/TableCellDelegate.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/company/ChainPageController.h"
#include "controllers/company/TreeController.h"
#include "pages/abstract/TableModels.h"
#include "pages/abstract/TableRowModel.h"
#include "pages/abstract/TableSearch.h"
#include "utils/Tasks.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace halix::ui {

namespace {
QStringList searchKeysOf(const QList<TableColumn<TreeChild>>& columns)
{
    QStringList keys;
    for (const TableColumn<TreeChild>& column : columns)
        keys.append(column.searchKey());
    return keys;
}
} // namespace

ChainPageView::ChainPageView(std::shared_ptr<const ChainPage> page, const PageContext& context, QWidget* parent)
    : QWidget(parent), m_page(std::move(page)), m_context(context)
{
    setObjectName(QStringLiteral("chainPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);

    auto* frame = tableFrame(this);
    frame->setFixedWidth(300);
    m_listColumn = new QVBoxLayout(frame);
    m_listColumn->setContentsMargins(1, 1, 1, 1);
    m_listColumn->setSpacing(0);
    // The view reads m_display over m_proxy over m_model, so a view index is mapped back through
    // two models before it is a position in m_items.
    m_model = new TableRowModel(this);
    m_proxy = new TableProxyModel(m_model, this);
    m_display = new NoDataModel(m_proxy, this);
    m_delegate = new TableCellDelegate(this);
    m_table = new PageTableView(48, frame);
    m_table->setModel(m_display);
    m_table->setItemDelegate(m_delegate);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_listColumn->addWidget(m_table, 1);
    QObject::connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!m_display->isNoDataRow(index.row()))
            tapRow(m_proxy->mapToSource(m_display->toSource(index)).row());
    });

    auto* footer = new QWidget(frame);
    footer->setObjectName(QStringLiteral("chainFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    // A centred wrap: a label too long for one line moves its button to the next line.
    auto* buttons = new FlowLayout(footer, FlowLayout::Spread::SpaceEvenly, 4, 4);
    buttons->setContentsMargins(4, 4, 4, 4);
    m_add = new LabeledActionButton(QStringLiteral("shared.add"), true, Icon::add, color(colors::success), footer);
    connect(m_add, &LabeledActionButton::tapped, this, [this] {
        // Page and context are parameters, not captures: a coroutine copies its parameters into
        // its own frame, while captures would go with the lambda object when this handler returns.
        auto run = [](std::shared_ptr<const ChainPage> page, PageContext context) -> QCoro::Task<> {
            co_await page->addAction(context);
        };
        startDetached(run(m_page, m_context), this);
    });
    m_add->setObjectName(QStringLiteral("addButton"));
    m_search = new LabeledActionButton(QStringLiteral("shared.search"), true, Icon::magnifying_glass,
                                       color(colors::primary), footer);
    connect(m_search, &LabeledActionButton::tapped, this,
            [this] { m_page->searchAction(m_context.container(), m_context); });
    m_search->setObjectName(QStringLiteral("searchButton"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_search);
    m_listColumn->addWidget(footer);
    row->addWidget(frame);

    auto* right = new QVBoxLayout;
    right->setSpacing(16);
    m_chainScroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::Both, this);
    m_chainScroll->setObjectName(QStringLiteral("chainScroll"));
    m_chainScroll->setFixedHeight(60);
    m_chainScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* chain = new QWidget(m_chainScroll);
    m_chainRow = new QHBoxLayout(chain);
    m_chainRow->setContentsMargins(0, 2, 0, 2);
    m_chainRow->setSpacing(16);
    // The stretch stays the last entry of the row and packs the chain to the left. Later widgets
    // are inserted at count() - 1, just before it: the first button goes to 0, the next separator
    // to 1.
    m_chainRow->addStretch(1);
    m_chainScroll->setWidget(chain);
    right->addWidget(m_chainScroll);
    // The current item stays in sight: whenever the chain's width changes, the row shows its end.
    QScrollBar* chainBar = m_chainScroll->horizontalScrollBar();
    connect(chainBar, &QScrollBar::rangeChanged, this, [chainBar](int, int max) { chainBar->setValue(max); });
    auto* detailFrame = tableFrame(this);
    m_detailSlot = new QVBoxLayout(detailFrame);
    m_detailSlot->setContentsMargins(1, 1, 1, 1);
    right->addWidget(detailFrame, 1);
    row->addLayout(right, 1);

    state::Container& ref = m_context.container();
    auto follow = [this] { refresh(); };
    m_subscriptions.push_back(ref.get(treeControllerProvider).listen(follow));
    m_subscriptions.push_back(ref.get(chainPageControllerProvider).listen(follow));
    m_subscriptions.push_back(ref.get(tablePageSearchControllerProvider).listen(follow));
    m_subscriptions.push_back(m_page->getSelectionProvider().listen(ref, follow));
    for (auto& subscription : m_page->listenPage(ref, follow))
        m_subscriptions.push_back(std::move(subscription));
    // The first fill comes after every widget above exists, since refresh() touches all the
    // regions.
    refresh();
    // Texts such as the list's heading are translated during a refresh, so a new language needs
    // one.
    LanguageFollower::onChange(this, follow);
    // Comes last, so that a selection made there finds a filled view and subscriptions that
    // already follow it.
    m_page->onShown(m_context, this);
}

ChainPageView::~ChainPageView()
{
    // The subscriptions go first: a report flushed from the detail may change a holder, which must
    // not call refresh() on a view being destroyed. The panel itself is still alive here, as child
    // widgets go later, in the QWidget destructor.
    m_subscriptions.clear();
    if (m_detail)
        flushPendingReports(m_detail);
}

void ChainPageView::refresh()
{
    // A holder changed during a refresh can call back into this method. The nested call returns at
    // once, and the regions still to come in the running pass read the new state themselves.
    if (m_refreshing)
        return;
    m_refreshing = true;
    refreshList();
    refreshChain();
    refreshSearchBar();
    refreshDetail();
    m_refreshing = false;
}

void ChainPageView::refreshList()
{
    state::Container& ref = m_context.container();
    const QList<TableColumn<TreeChild>> columns = m_page->getColumns(m_context);
    const QStringList keys = searchKeysOf(columns);
    // Done before the search is applied below, so that the filter looks for the chosen column
    // under its present key.
    if (const auto before = m_shownLabels.noteAndCompare(keys))
        renameSearchedColumns(ref, *before, keys); // columns kept by label follow their new ones
    const bool searching = m_page->isSearchShown(ref);
    QList<TreeChild> items = m_page->getContextualData(ref);
    if (searching)
        items = m_page->applySearch(m_context, items);
    // The list shows the first column alone; value(0) gives a default column when the page has
    // none.
    const TableColumn<TreeChild> column = columns.value(0);
    const QString heading = searching ? translate(QStringLiteral("shared.search")) : column.labelText();
    m_model->setColumns({heading}, {false}, false);
    QList<TableRow> rows;
    rows.reserve(items.size());
    for (const TreeChild& item : items) {
        TableRow made;
        made.key = item.sandbox;
        made.values().append(column.valueGetter ? std::optional<TableValue>(column.valueGetter(item)) : std::nullopt);
        TableCell cell;
        if (column.cellPainter)
            cell = column.cellPainter(item);
        else
            cell.text = item.label;
        made.cells().append(cell);
        rows.append(made);
    }
    m_model->setRows(rows);
    // Kept unsorted and in the same order as the rows just set, because tapRow uses a row number
    // as an index here.
    m_items = items;
    const QList<TreeChild> chain = m_page->getChain(ref);
    // The chain's last item is the current one; rows are keyed by sandbox too, so its row is
    // marked when the list holds it.
    m_model->setSelectedKey(chain.isEmpty() ? std::nullopt : std::optional<QString>(chain.last().sandbox));
    m_add->setEnabled(m_page->isAddActionEnabled(ref));
}

void ChainPageView::refreshChain()
{
    const QList<TreeChild> chain = m_page->getChain(m_context.container());
    // The list's own == cannot see through a node's list of nodes.
    if (std::equal(chain.begin(), chain.end(), m_shownChain.begin(), m_shownChain.end()))
        return;
    m_shownChain = chain;
    // A tap on one of these buttons can lead here while its signal is still being handled, when a
    // plain delete would destroy the sender.
    for (QWidget* widget : std::as_const(m_chainWidgets))
        discardWidget(widget);
    m_chainWidgets.clear();
    m_chainButtons.clear();
    QWidget* holder = m_chainScroll->widget();
    // A chain of three items gives three buttons with two separators between them. m_chainWidgets
    // takes all five for the next removal, m_chainButtons the buttons alone, so that button i
    // matches item i.
    for (int i = 0; i < chain.size(); ++i) {
        if (i > 0) {
            auto* separator = new IconLabel(Icon::play, color(colors::primary), {16, 16}, holder);
            m_chainRow->insertWidget(m_chainRow->count() - 1, separator);
            m_chainWidgets.append(separator);
        }
        const Icon icon = iconFromName(chain[i].getIcon()).value_or(Icon::user);
        auto* button = new LabeledActionButton(chain[i].label, false, icon, color(colors::primary), holder);
        // The position is captured, not the item; tapChain looks it up in the chain as it is at
        // the time of the tap.
        connect(button, &LabeledActionButton::tapped, this, [this, i] { tapChain(i); });
        button->setFixedHeight(40);
        m_chainRow->insertWidget(m_chainRow->count() - 1, button);
        m_chainWidgets.append(button);
        m_chainButtons.append(button);
    }
    // The new buttons may not be laid out yet, so this maximum can be the old one; the
    // rangeChanged handler scrolls again once it changes.
    m_chainScroll->horizontalScrollBar()->setValue(m_chainScroll->horizontalScrollBar()->maximum());
}

void ChainPageView::refreshSearchBar()
{
    state::Container& ref = m_context.container();
    const bool shown = m_page->isSearchShown(ref);
    // The bar exists exactly while the search is shown, so past this line it has to be either
    // removed or made.
    if (shown == bool(m_searchBar))
        return;
    if (m_searchBar) {
        // The member is cleared before the flush, and the local QPointer turns null if the flush
        // destroys the bar, which makes the delete harmless.
        QPointer<QWidget> bar = m_searchBar;
        m_searchBar = nullptr;
        flushPendingReports(bar);
        delete bar;
        return;
    }
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("chainSearchBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 8, 0, 8);
    OrvoTextField::Options options;
    options.width = 280;
    state::Container* root = &ref;
    auto* field = OrvoTextField::Standard(ref.get(tablePageSearchControllerProvider).get().search,
                                          QStringLiteral("shared.search"), options, bar);
    // Typing changes the holder, whose subscription filters the list again; the bar is already
    // there, so that refresh leaves the field and its cursor alone.
    connect(field, &OrvoFieldBase::changed, bar, [root](const QString& text) {
        auto& search = root->get(tablePageSearchControllerProvider);
        search.set(search.get().copyWith(std::nullopt, text));
    });
    field->setObjectName(QStringLiteral("chainSearchField"));
    layout->addStretch(1);
    layout->addWidget(field);
    layout->addStretch(1);
    m_searchBar = bar;
    // Position 1 lies between the table at 0 and the footer.
    m_listColumn->insertWidget(1, bar);
}

void ChainPageView::refreshDetail()
{
    const QString key = m_page->detailKey(m_context.container());
    // An unchanged key keeps the panel and whatever the user has entered in it. The second test
    // rebuilds a panel that was destroyed elsewhere, as the QPointer is then null.
    if (m_detailKey == key && m_detail)
        return;
    if (m_detail) {
        QPointer<QWidget> old = m_detail;
        m_detail = nullptr;
        m_detailKey.reset();
        // Reports still waiting in the old panel are delivered before it goes, or they would be
        // lost with it.
        flushPendingReports(old);
        delete old;
    }
    m_detailKey = key;
    m_detail = m_page->getDetailImpl(m_context);
    m_detailSlot->addWidget(m_detail);
}

void ChainPageView::tapRow(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    // A copy, because the click can lead to a refresh that replaces m_items while the page still
    // uses the item.
    const TreeChild item = m_items[row];
    m_page->defaultClickFunction(m_context, item);
}

void ChainPageView::tapChain(int position)
{
    const QList<TreeChild> chain = m_page->getChain(m_context.container());
    if (position < 0 || position >= chain.size())
        return;
    const TreeChild item = chain[position];
    // searchAction toggles the bar, so without this test a tap on the chain would open a closed
    // search.
    if (m_page->isSearchShown(m_context.container()))
        m_page->searchAction(m_context.container(), m_context);
    m_page->defaultClickFunction(m_context, item);
}

} // namespace halix::ui
