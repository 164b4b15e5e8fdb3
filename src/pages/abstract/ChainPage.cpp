/*
 * Gives pages that show a chain of tree nodes their common behaviour: the view, the chain itself,
 * the column search and the selection of a node. The chain and the search live in shared
 * controllers rather than in the page, so the methods read them from the container on every call.
 * Concrete pages supply the columns, the origin node and the reaction to a selection.
 */
#include "pages/abstract/ChainPage.h"

#include "components/WidgetUtils.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/company/ChainPageController.h"
#include "controllers/company/TreeController.h"
#include "pages/abstract/ChainPageView.h"
#include "utils/tree/ChainUtils.h"

namespace halix::ui {

QWidget* ChainPage::getContent(const PageContext& context) const
{
    // The view gets shared ownership of the page. The page must itself be held by a shared_ptr, or
    // shared_from_this() throws.
    auto self = std::static_pointer_cast<const ChainPage>(shared_from_this());
    return BannerUtils::getWithBanner(new ChainPageView(self, context));
}

QList<TreeChild> ChainPage::getChain(state::Container& ref) const
{
    const auto& tree = ref.get(treeControllerProvider);
    QList<TreeChild> chain = ref.get(chainPageControllerProvider).nodes(tree);
    // An empty chain falls back to the origin node, so callers get at least one entry.
    if (chain.isEmpty())
        chain.append(getOriginData(ref));
    return chain;
}

bool ChainPage::isSearchShown(state::Container& ref) const
{
    return ref.get(tablePageSearchControllerProvider).get().toggle;
}

void ChainPage::searchAction(state::Container& ref, const PageContext& context) const
{
    auto& search = ref.get(tablePageSearchControllerProvider);
    if (search.get().toggle) {
        search.toggleOff();
        return;
    }
    // Columns already chosen are kept when the search is shown again; only the first opening fills
    // them, with the sortable ones.
    if (!search.get().columns.isEmpty()) {
        search.toggleOn();
        return;
    }
    QStringList keys;
    for (const auto& column : getColumns(context))
        if (column.sortable)
            keys.append(column.searchKey());
    search.initSearch(keys);
}

QList<TreeChild> ChainPage::applySearch(const PageContext& context, const QList<TreeChild>& items) const
{
    const SearchData& search = context.container().get(tablePageSearchControllerProvider).get();
    // Without a text or a chosen column the list passes through unfiltered.
    if (search.search.isEmpty() || search.columns.isEmpty())
        return items;
    const QString needle = search.search.toLower();
    QList<TableColumn<TreeChild>> chosen;
    for (const auto& column : getColumns(context))
        if (column.valueGetter && search.columns.contains(column.searchKey()))
            chosen.append(column);
    QList<TreeChild> kept;
    for (const TreeChild& item : items)
        for (const auto& column : chosen)
            if (column.valueGetter(item).text().toLower().contains(needle)) {
                // One matching column is enough, and the break keeps an item that matches in
                // several from appearing twice. Case is ignored: "AL" finds "Alice". The order of
                // the items is kept.
                kept.append(item);
                break;
            }
    return kept;
}

void ChainPage::selectLink(const PageContext& context, const TreeChild& item, bool editMobile,
                           bool forceChainReset) const
{
    state::Container& ref = context.container();
    const auto& tree = ref.get(treeControllerProvider);
    auto& chain = ref.get(chainPageControllerProvider);
    const ChainUtils::Selection made = ChainUtils::selectLink(chain.get(), tree.index(), item.sandbox, forceChainReset);
    // The new chain is stored even if the selected node is then not found in the tree; in that
    // case just the callback is left out.
    chain.set(made.chain);
    const std::optional<TreeChild> selected = tree.find(made.selected);
    if (!selected)
        return;
    if (editMobile)
        onSelected(context, *selected);
    else if (auto select = onSelectedImpl())
        select(context, *selected);
}

} // namespace halix::ui
