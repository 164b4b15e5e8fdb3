#pragma once

#include "pages/abstract/ChainPage.h"
#include "pages/abstract/TableSearch.h"
#include "state/Subscription.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace halix::ui {

class LabeledActionButton;
class NoDataModel;
class PageTableView;
class TableCellDelegate;
class TableProxyModel;
class TableRowModel;

// The widgets of a chained page, kept while it shows: the list of the current level, its
// search bar and footer, the chain, and the detail panel (built anew when its key changes).
// Every region follows the tree, chain, selection and search holders.
class ChainPageView : public QWidget
{
    Q_OBJECT

public:
    ChainPageView(std::shared_ptr<const ChainPage> page, const PageContext& context, QWidget* parent = nullptr);
    ~ChainPageView() override;

    PageTableView* list() const { return m_table; }
    TableRowModel* rowModel() const { return m_model; }
    const QList<TreeChild>& items() const { return m_items; }
    // The chain's buttons, from the root to the current item, and the items they show.
    const QList<LabeledActionButton*>& chainButtons() const { return m_chainButtons; }
    const QList<TreeChild>& shownChain() const { return m_shownChain; }
    QWidget* searchBar() const { return m_searchBar; }
    QWidget* detailPanel() const { return m_detail; }
    LabeledActionButton* addButton() const { return m_add; }
    LabeledActionButton* searchButton() const { return m_search; }
    // Taps as the user makes them.
    void tapRow(int row);
    void tapChain(int position);

private:
    void refresh();
    void refreshList();
    void refreshChain();
    void refreshSearchBar();
    void refreshDetail();

    std::shared_ptr<const ChainPage> m_page;
    PageContext m_context;
    TableRowModel* m_model;
    TableProxyModel* m_proxy;
    NoDataModel* m_display;
    PageTableView* m_table;
    TableCellDelegate* m_delegate;
    QVBoxLayout* m_listColumn;
    QPointer<QWidget> m_searchBar;
    LabeledActionButton* m_add;
    LabeledActionButton* m_search;
    QScrollArea* m_chainScroll;
    QHBoxLayout* m_chainRow;
    QList<LabeledActionButton*> m_chainButtons;
    QList<QWidget*> m_chainWidgets;
    QList<TreeChild> m_shownChain;
    ShownColumnLabels m_shownLabels;
    QVBoxLayout* m_detailSlot;
    QPointer<QWidget> m_detail;
    std::optional<QString> m_detailKey;
    QList<TreeChild> m_items;
    std::vector<state::Subscription> m_subscriptions;
    bool m_refreshing = false;
};

} // namespace halix::ui
