#pragma once

#include "models/SearchData.h"
#include "models/SortingData.h"
#include "pages/abstract/PageInterface.h"
#include "pages/abstract/TableModels.h"
#include "pages/abstract/TableRowModel.h"
#include "pages/abstract/TableSearch.h"
#include "state/Subscription.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace halix::ui {

class LabeledActionButton;
class TableCellDelegate;

// The sort a table page shows: the stored one when it belongs to the page, else the first
// column with defaultSort in its own direction; none when the page has no such column.
struct ChosenSort
{
    int column = -1;
    bool ascending = true;
};

// How a list page lays out its records.
struct ListShape
{
    bool split = false; // the 300-wide list of a split page; else a table page
    bool editable = false;
    bool detailBeside = false;
    bool searchable = false;
    QString title; // the page the sort state belongs to
};

// What the view needs of one column besides its rows.
struct ColumnShape
{
    QString label;
    double width = 0;
    bool widget = false; // the cell is a widget of the page's own
    bool sortable = true;
    bool hasValue = false;
    bool defaultSort = false;
    bool ascending = true;
};

// The widgets of a table or split page, kept while the page shows. Rows are applied by key
// (row signals, never a reset); the selection is a key and highlights by key; the detail panel
// is built once per selected key, and pending field reports are delivered before it shows
// another record or the page closes. The record-typed part lives in DataPageView<T>.
class ListPageView : public QWidget
{
    Q_OBJECT

public:
    ~ListPageView() override;

    PageTableView* table() const { return m_table; }
    PageTableView* list() const { return m_table; }
    NoDataModel* displayModel() const { return m_display; }
    TableRowModel* rowModel() const { return m_model; }
    TableProxyModel* proxyModel() const { return m_proxy; }
    TableCellDelegate* delegate() const { return m_delegate; }
    QWidget* footer() const { return m_footer; }
    QWidget* searchBar() const { return m_searchBar; }
    QWidget* detailPanel() const { return m_detail; }
    QPushButton* deleteButton() const { return m_delete; }
    double minimumWidth() const { return m_minimumWidth; }
    // Whether a long list is still arriving in slices.
    bool isFilling() const { return fillSort().has_value(); }
    // The source rows in the order the table shows them.
    QList<int> shownSourceRows() const;
    // Runs `add`, then scrolls the record it selects into view once its row is shown.
    void runAdd(const std::function<void()>& add);

protected:
    ListPageView(ListShape shape, const PageContext& context);

    // Called by the record-typed view once it is complete.
    void start();
    state::Container& ref() const { return m_context.container(); }
    const PageContext& context() const { return m_context; }
    void keep(state::Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }

    // The columns, and the rows of the current records with their keys (made ready to commit).
    virtual QList<ColumnShape> columnShapes() = 0;
    virtual QList<TableRow> prepareRows() = 0;
    // The number of row actions the headings make room for.
    virtual int headerActionCount() = 0;
    // The model now holds the prepared rows: they become the current records.
    virtual void commitRows() = 0;
    // The selected key, when it names a current record.
    virtual std::optional<QString> selectedKey() = 0;
    virtual QWidget* makeDetail(bool selected) = 0;
    virtual QWidget* makeFooter() = 0;
    virtual QList<QWidget*> makeSearchWidgets() { return {}; }
    virtual bool searchKeepsRow(const TableRow&) const { return true; }
    virtual QWidget* makeCellWidget(int sourceRow, int column) = 0;
    virtual void rowTapped(int sourceRow) = 0;
    virtual void deletePressed() = 0;

    // The sort the table shows (none on a split page).
    ChosenSort chosenSort() const;
    // Adds rows of a fill after those shown, and follows them: the selection, the cell widgets,
    // and on the first slice the widths of the automatic columns.
    void appendRows(QList<TableRow> rows, QHash<QString, int>& seen);
    // The sort of a fill under way, which adds its rows in that order; a fill starts again when
    // the table sorts otherwise.
    virtual std::optional<ChosenSort> fillSort() const { return std::nullopt; }
    // Whether the rows come by a fill in that sort rather than being sorted by the proxy at once.
    virtual bool fillsToSort(const ChosenSort&) const { return false; }
    // Whether the rows shown keep their order until a fill under way replaces them.
    virtual bool keepsShownOrder() const { return false; }
    virtual void restartFill() {}

    // The headings and cells are made again in the new language.
    void changeEvent(QEvent* event) override;
    void refreshData();
    void refreshSelection();
    void refreshSearch();
    void applySort();
    void headingTapped(int section);
    // Footer of a table page: search, add, delete, then the page's views.
    QWidget* tableFooter(std::function<void()> search, std::function<void()> add, const QList<QWidget*>& extra);

private:
    void indexTapped(const QModelIndex& index);
    // The delete button and the detail panel follow the selected `key`.
    void applySelection(std::optional<QString> key);
    // The table's index of the row of `key`; invalid while the table does not show it.
    QModelIndex shownIndex(const QString& key) const;
    void schedulePlacement();
    void placeCellWidgets();
    void clearCellWidgets(const QList<int>& sourceRows);
    void followRenamedColumns(const QStringList& before, const QStringList& after);

    ListShape m_shape;
    PageContext m_context;
    QList<ColumnShape> m_columns;
    TableRowModel* m_model;
    TableProxyModel* m_proxy;
    NoDataModel* m_display;
    PageTableView* m_table;
    TableCellDelegate* m_delegate;
    QVBoxLayout* m_searchSlot = nullptr;
    QVBoxLayout* m_tableArea = nullptr;
    QVBoxLayout* m_sideArea = nullptr;
    QVBoxLayout* m_detailSlot = nullptr;
    QVBoxLayout* m_frameColumn = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_searchBar;
    QPointer<QWidget> m_detail;
    std::optional<std::optional<QString>> m_detailKey; // none: no panel built yet
    bool m_detailOpen = false;                         // the panel shown is a record's
    // While an add runs: the key selected before it, until the record it selects is in view.
    std::optional<std::optional<QString>> m_addedFrom;
    QWidget* m_footer = nullptr;
    QPointer<QPushButton> m_delete;
    int m_markedColumn = -1;
    bool m_markedAscending = true;
    std::optional<SearchData> m_filtered;
    ShownColumnLabels m_shownLabels;
    double m_minimumWidth = 0;
    QList<int> m_automaticColumns;
    int m_actionsWidth = 0;
    bool m_placementPending = false;
    bool m_hasWidgetColumns = false;
    std::vector<state::Subscription> m_subscriptions;
};

// Minimum width of a table: (sum of the fixed column widths + 48 per row action) x 1.05.
double minimumTableWidth(const QList<double>& widths, int actionCount);

ChosenSort chooseSort(const SortingData& stored, const QString& pageTitle, const QList<ColumnShape>& columns);

} // namespace halix::ui
