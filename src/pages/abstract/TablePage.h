#pragma once

#include "components/Buttons.h"
#include "components/OrvoCombobox.h"
#include "components/WidgetUtils.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/TablePageSortingController.h"
#include "pages/abstract/DataPage.h"
#include "pages/abstract/TableModels.h"
#include "pages/abstract/TableSearch.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QVBoxLayout>

namespace halix::ui {

template <class T> class TablePage;

// The rows of a table page with its columns; the selected row is highlighted.
template <class T> class TableSourceModel : public TableModelBase
{
public:
    TableSourceModel(std::function<bool(const T&)> keeps, QObject* parent = nullptr) : m_keeps(std::move(keeps))
    {
        setParent(parent);
    }

    void setRows(QList<T> rows, QList<TableColumn<T>> columns, bool withActions)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_columns = std::move(columns);
        m_withActions = withActions;
        endResetModel();
    }
    void setSelected(std::optional<T> selected)
    {
        m_selected = std::move(selected);
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
    }

    const QList<T>& rows() const { return m_rows; }
    const QList<TableColumn<T>>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size()) + (m_withActions ? 1 : 0);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const T& row = m_rows[index.row()];
        if (role == Qt::BackgroundRole)
            return m_selected && *m_selected == row ? QVariant(selectedRowColor()) : QVariant();
        if (index.column() >= m_columns.size())
            return {};
        const TableColumn<T>& column = m_columns[index.column()];
        if (role == kTextRole)
            return column.valueGetter ? QVariant(column.valueGetter(row).text()) : QVariant();
        if (role == Qt::DisplayRole && column.textCell && column.valueGetter)
            return column.valueGetter(row).text();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return m_columns[section].labelText();
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    int compareRows(int a, int b, int column) const override
    {
        if (column < 0 || column >= m_columns.size() || !m_columns[column].valueGetter)
            return 0;
        const auto& getter = m_columns[column].valueGetter;
        return getter(m_rows[a]).compare(getter(m_rows[b]));
    }
    bool keepsRow(int row) const override { return !m_keeps || m_keeps(m_rows[row]); }

private:
    QList<T> m_rows;
    QList<TableColumn<T>> m_columns;
    std::optional<T> m_selected;
    std::function<bool(const T&)> m_keeps;
    bool m_withActions = false;
};

// Minimum width of a table: (sum of the fixed column widths + 48 per row action) x 1.05.
inline double minimumTableWidth(const QList<double>& widths, int actionCount)
{
    double sum = 0;
    for (double w : widths)
        sum += w;
    return (sum + 48.0 * actionCount) * 1.05;
}

// The sort a table page shows: the stored one when it belongs to the page, else the first
// column with defaultSort in its own direction; none when the page has no such column.
struct ChosenSort
{
    int column = -1;
    bool ascending = true;
};
template <class T>
ChosenSort chooseSort(const SortingData& stored, const QString& pageTitle, const QList<TableColumn<T>>& columns)
{
    if (stored.pageTitle == pageTitle && stored.columnIndex >= 0 && stored.columnIndex < columns.size())
        return {stored.columnIndex, stored.ascending};
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].defaultSort)
            return {i, columns[i].ascending};
    return {};
}

// The widgets of a table page; they stay while the page shows and follow the holders.
template <class T> class TablePageView : public QWidget
{
public:
    TablePageView(std::shared_ptr<const TablePage<T>> page, const PageContext& context)
        : m_page(std::move(page)), m_context(context)
    {
        setObjectName(QStringLiteral("tablePage"));
        state::Container& ref = context.container();
        auto* self = this;
        m_model = new TableSourceModel<T>([self](const T& row) { return self->keeps(row); }, this);
        m_proxy = new TableProxyModel(m_model, this);
        m_display = new NoDataModel(m_proxy, this);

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
        auto* frame = tableFrame();
        auto* frameColumn = new QVBoxLayout(frame);
        frameColumn->setContentsMargins(1, 1, 1, 1);
        frameColumn->setSpacing(0);
        m_table = new PageTableView(64, frame);
        m_table->setModel(m_display);
        m_table->horizontalHeader()->setSortIndicatorShown(true);
        frameColumn->addWidget(m_table, 1);
        if (!m_page->detailBeside()) {
            m_detailSlot = new QVBoxLayout;
            m_detailSlot->setContentsMargins(0, 0, 0, 0);
            frameColumn->addLayout(m_detailSlot);
        }
        m_footer = new QWidget(frame);
        m_footer->setObjectName(QStringLiteral("tableFooter"));
        frameColumn->addWidget(m_footer);
        m_tableArea->addWidget(frame);
        row->addLayout(m_tableArea, 1);
        if (m_page->detailBeside()) {
            m_sideArea = new QVBoxLayout;
            m_sideArea->setContentsMargins(0, 16, 16, 16);
            m_detailSlot = new QVBoxLayout;
            m_detailSlot->setContentsMargins(0, 0, 0, 0);
            m_sideArea->addLayout(m_detailSlot);
            row->addLayout(m_sideArea);
        }
        column->addLayout(row, 1);

        QObject::connect(m_display, &QAbstractItemModel::modelReset, this, [this] { placeCellWidgets(); });
        QObject::connect(m_table, &QAbstractItemView::clicked, this,
                         [this](const QModelIndex& index) { rowTapped(index); });
        QObject::connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                         [this](int section) { headingTapped(section); });

        const auto selection = m_page->getSelectionProvider();
        m_subscriptions.push_back(m_page->listenData(ref, [this] { refreshData(); }));
        m_subscriptions.push_back(selection.listen(ref, [this] { refreshSelection(); }));
        m_subscriptions.push_back(ref.get(tablePageSortingControllerProvider).listen([this] { applySort(); }));
        m_subscriptions.push_back(ref.get(tablePageSearchControllerProvider).listen([this] { refreshSearch(); }));

        buildFooter();
        refreshData();
        refreshSearch();
        refreshSelection();
    }

    PageTableView* table() const { return m_table; }
    NoDataModel* displayModel() const { return m_display; }
    TableSourceModel<T>* sourceModel() const { return m_model; }
    QWidget* footer() const { return m_footer; }
    QWidget* searchBar() const { return m_searchBar; }
    QWidget* detailPanel() const { return m_detail; }
    LabeledActionButton* deleteButton() const { return m_delete; }
    double minimumWidth() const { return m_minimumWidth; }
    // The rows in the order the table shows them.
    QList<T> shownRows() const
    {
        QList<T> rows;
        for (int i = 0; i < m_proxy->rowCount(); ++i)
            rows.append(m_model->rows()[m_proxy->mapToSource(m_proxy->index(i, 0)).row()]);
        return rows;
    }

private:
    state::Container& ref() const { return m_context.container(); }

    bool keeps(const T& row) const { return m_page->applySearch(ref(), row, m_model->columns()); }

    void refreshData()
    {
        const QList<TableColumn<T>> columns = m_page->getColumns(m_context);
        const QList<QWidget*> headerActions = m_page->getActionWidgets(m_context, nullptr);
        const int actionCount = int(headerActions.size());
        qDeleteAll(headerActions);
        m_model->setRows(m_page->getData(ref()), columns, actionCount > 0);
        m_model->setSelected(m_page->getSelectionProvider().read(ref()));

        QList<double> widths;
        auto* header = m_table->horizontalHeader();
        for (int i = 0; i < columns.size(); ++i) {
            widths.append(columns[i].width);
            if (columns[i].width > 0) {
                header->setSectionResizeMode(i, QHeaderView::Interactive);
                header->resizeSection(i, int(columns[i].width));
            }
        }
        m_minimumWidth = minimumTableWidth(widths, actionCount);
        applySort();
    }

    void applySort()
    {
        const ChosenSort sort =
            chooseSort(ref().get(tablePageSortingControllerProvider).get(), m_page->title(), m_model->columns());
        const Qt::SortOrder order = sort.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
        m_marked = sort;
        m_proxy->sort(sort.column, order);
        if (sort.column >= 0)
            m_table->horizontalHeader()->setSortIndicator(sort.column, order);
        else
            m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }

    void headingTapped(int section)
    {
        const auto& columns = m_model->columns();
        if (section < 0 || section >= columns.size())
            return;
        const bool ascending = section == m_marked.column ? !m_marked.ascending : true;
        const TableColumn<T>& column = columns[section];
        if (!column.sortable || !column.valueGetter) {
            applySort(); // keeps the mark where it was
            return;
        }
        ref().get(tablePageSortingControllerProvider).set(SortingData{section, ascending, m_page->title()});
        applySort();
    }

    void refreshSearch()
    {
        const SearchData& state = ref().get(tablePageSearchControllerProvider).get();
        const bool show = m_page->isSearchable() && state.toggle;
        if (show != bool(m_searchBar)) {
            delete m_searchBar;
            m_searchBar = nullptr;
            if (show) {
                m_searchBar = new SearchBar(m_page->getSearchWidgets(m_context), this);
                m_searchSlot->addWidget(m_searchBar);
            }
            m_tableArea->setContentsMargins(16, show ? 8 : 16, 16, 16);
            if (m_sideArea)
                m_sideArea->setContentsMargins(0, show ? 8 : 16, 16, 16);
        } else if (show) {
            // The chosen columns follow the state (the box reports its own changes there).
            for (QWidget* child : m_searchBar->findChildren<QWidget*>(QStringLiteral("searchFilters")))
                if (auto* filters = dynamic_cast<OrvoMultiCombobox<QString>*>(child))
                    if (QStringList(filters->selected()) != state.columns)
                        filters->setSelected(state.columns);
        }
        m_proxy->refilter();
    }

    void refreshSelection()
    {
        const std::optional<T> selected = m_page->getSelectionProvider().read(ref());
        m_model->setSelected(selected);
        if (m_delete)
            m_delete->setEnabled(selected.has_value());
        if (selected == m_shownDetail && m_detail)
            return;
        m_shownDetail = selected;
        delete m_detail;
        m_detail = m_page->getDetail(m_context, selected.has_value());
        m_detailSlot->addWidget(m_detail);
    }

    void buildFooter()
    {
        auto* row = new QHBoxLayout(m_footer);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(16);
        const QList<QWidget*> extra = m_page->getFooterWidgets(m_context);
        auto page = m_page;
        PageContext context = m_context;
        if (m_page->isSearchable()) {
            auto action = m_page->searchAction(m_context);
            auto* search = new LabeledActionButton(QStringLiteral("shared.search"), true, SVGIcon::magnifying_glass,
                                                   color(colors::primary), action, m_footer);
            search->setObjectName(QStringLiteral("searchButton"));
            row->addWidget(search);
        }
        if (m_page->editable()) {
            auto* add = new LabeledActionButton(
                QStringLiteral("shared.add"), true, SVGIcon::add, color(colors::success),
                [page, context] {
                    [](auto p, PageContext c) -> QCoro::Task<> { co_await p->addAction(c); }(page, context);
                },
                m_footer);
            add->setObjectName(QStringLiteral("addButton"));
            row->addWidget(add);
            m_delete = new LabeledActionButton(
                QStringLiteral("shared.delete"), true, SVGIcon::trash, color(colors::error),
                [page, context] {
                    if (auto selected = page->getSelectionProvider().read(context.container()))
                        page->confirmDelete(context, *selected);
                },
                m_footer);
            m_delete->setObjectName(QStringLiteral("deleteButton"));
            row->addWidget(m_delete);
        }
        for (QWidget* widget : extra)
            row->addWidget(widget);
        row->addStretch(1);
        const bool lined = m_page->isSearchable() || m_page->editable() || !extra.isEmpty();
        m_footer->setAttribute(Qt::WA_StyledBackground);
        m_footer->setStyleSheet(lined ? QStringLiteral("QWidget#tableFooter { border-top: 1px solid #B2C0C3; }")
                                      : QString());
    }

    void placeCellWidgets()
    {
        const auto& columns = m_model->columns();
        const bool withActions = m_model->columnCount() > columns.size();
        for (int r = 0; r < m_display->rowCount(); ++r) {
            if (m_display->isNoDataRow(r))
                break;
            const QModelIndex proxyIndex = m_proxy->index(r, 0);
            const T& row = m_model->rows()[m_proxy->mapToSource(proxyIndex).row()];
            for (int c = 0; c < columns.size(); ++c) {
                if (columns[c].textCell || !columns[c].cellBuilder)
                    continue;
                m_table->setIndexWidget(m_display->index(r, c), cellBox(columns[c].cellBuilder(row)));
            }
            if (withActions) {
                const QList<QWidget*> actions = m_page->getActionWidgets(m_context, &row);
                if (!actions.isEmpty()) {
                    auto* box = new QWidget;
                    auto* line = new QHBoxLayout(box);
                    line->setContentsMargins(16, 0, 16, 0);
                    line->setSpacing(8);
                    line->addStretch(1);
                    for (QWidget* action : actions)
                        line->addWidget(action);
                    m_table->setIndexWidget(m_display->index(r, int(columns.size())), box);
                }
            }
        }
    }

    static QWidget* cellBox(QWidget* content)
    {
        auto* box = new QWidget;
        box->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(16, 0, 16, 0);
        line->addWidget(content, 1, Qt::AlignVCenter);
        return box;
    }

    void rowTapped(const QModelIndex& index)
    {
        if (!index.isValid() || m_display->isNoDataRow(index.row()))
            return;
        const QModelIndex source = m_proxy->mapToSource(m_display->toSource(index));
        if (!source.isValid())
            return;
        const T row = m_model->rows()[source.row()];
        m_page->onSelected(m_context, row);
    }

    std::shared_ptr<const TablePage<T>> m_page;
    PageContext m_context;
    TableSourceModel<T>* m_model;
    TableProxyModel* m_proxy;
    NoDataModel* m_display;
    PageTableView* m_table;
    QVBoxLayout* m_searchSlot;
    QVBoxLayout* m_tableArea;
    QVBoxLayout* m_sideArea = nullptr;
    QVBoxLayout* m_detailSlot = nullptr;
    QPointer<QWidget> m_searchBar;
    QPointer<QWidget> m_detail;
    std::optional<T> m_shownDetail;
    QWidget* m_footer;
    QPointer<LabeledActionButton> m_delete;
    ChosenSort m_marked;
    double m_minimumWidth = 0;
    std::vector<state::Subscription> m_subscriptions;
};

// A list page shown as a table with sortable headings, an optional search bar, the selected
// row's detail beside or below the table, and a footer with search, add and delete.
template <class T> class TablePage : public DataPage<T>
{
public:
    TablePage(bool editable, bool detailBeside) : m_editable(editable), m_detailBeside(detailBeside) {}

    bool editable() const { return m_editable; }
    bool detailBeside() const { return m_detailBeside; }
    virtual bool isSearchable() const { return true; }

    QWidget* getContent(const PageContext& context) const override
    {
        auto self = std::static_pointer_cast<const TablePage<T>>(this->shared_from_this());
        return BannerUtils::getWithBanner(new TablePageView<T>(self, context));
    }

    QList<QWidget*> getActionWidgets(const PageContext& context, const T* row) const override
    {
        if (!m_editable)
            return {};
        return DataPage<T>::getActionWidgets(context, row);
    }

    // The detail panel: empty without a selected row.
    virtual QWidget* getDetail(const PageContext& context, bool hasSelection) const
    {
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("detailPanel"));
        if (!hasSelection)
            return panel;
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        panel->setAttribute(Qt::WA_StyledBackground);
        if (m_detailBeside) {
            panel->setFixedWidth(434);
            panel->setStyleSheet(QStringLiteral("QWidget#detailPanel { border: 0.5px solid #DFE6E9;"
                                                " border-radius: 10px; }"));
        } else {
            panel->setFixedHeight(380);
            panel->setStyleSheet(QStringLiteral("QWidget#detailPanel { border-top: 0.5px solid #DFE6E9; }"));
        }
        layout->addWidget(this->getDetailImpl(context));
        return panel;
    }

    QStringList searchableLabels(const PageContext& context) const
    {
        QStringList labels;
        for (const auto& column : this->getColumns(context))
            if (column.sortable)
                labels.append(column.labelText());
        return labels;
    }
    virtual std::function<void()> searchAction(const PageContext& context) const
    {
        auto self = std::static_pointer_cast<const TablePage<T>>(this->shared_from_this());
        return [self, context] { toggleSearch(context.container(), self->searchableLabels(context)); };
    }
    virtual QList<QWidget*> getSearchWidgets(const PageContext& context) const
    {
        return searchBarWidgets(context.container(), searchableLabels(context));
    }
    // Whether the search keeps a row.
    virtual bool applySearch(state::Container& ref, const T& row, const QList<TableColumn<T>>& columns) const
    {
        return searchKeeps(
            ref.get(tablePageSearchControllerProvider).get(), [&](const QString& label) -> std::optional<QString> {
                for (const auto& column : columns)
                    if (column.labelText() == label)
                        return column.valueGetter ? std::optional(column.valueGetter(row).text()) : std::nullopt;
                return std::nullopt;
            });
    }

private:
    bool m_editable;
    bool m_detailBeside;
};

} // namespace halix::ui
