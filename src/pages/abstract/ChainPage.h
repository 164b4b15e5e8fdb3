#pragma once

#include "models/tree/TreeChild.h"
#include "pages/abstract/DataPage.h"

#include <QStringList>

namespace halix::ui {

// A page over a tree shown one level at a time: a narrow list of the current level's items
// on the left, and on the right the chain from the root to the current item above the
// selected item's detail. The chain is held by `ChainPageController` (sandboxes); the
// concrete page gives the data, the column, the actions and the detail.
class ChainPage : public DataPage<TreeChild>
{
public:
    // The root item: the chain's first element and the root of the search.
    virtual TreeChild getOriginData(state::Container& ref) const = 0;
    // The list's items for the current chain and search state.
    virtual QList<TreeChild> getContextualData(state::Container& ref) const = 0;
    virtual bool isAddActionEnabled(state::Container& ref) const = 0;
    // A tapped row or chain element.
    virtual void defaultClickFunction(const PageContext& context, const TreeChild& item) const = 0;
    // The detail panel is built anew when this key changes.
    virtual QString detailKey(state::Container& ref) const = 0;
    // What else makes the page follow (refresh flags, loaded details).
    virtual std::vector<state::Subscription> listenPage(state::Container& ref, std::function<void()> changed) const = 0;
    // Runs once the page's widgets exist (first selections).
    virtual void onShown(const PageContext&, QWidget*) const {}

    QList<TreeChild> getData(state::Container& ref) const override { return getContextualData(ref); }
    QString rowKey(const TreeChild& item, qsizetype) const override { return item.sandbox; }
    QWidget* getContent(const PageContext& context) const override;

    // The chain's items, from the root to the current item; the root alone while it is empty.
    QList<TreeChild> getChain(state::Container& ref) const;
    bool isSearchShown(state::Container& ref) const;
    // The footer's search button: hides a shown bar, else shows it.
    void searchAction(state::Container& ref, const PageContext& context) const;
    // The items whose column value holds the search text (all of them for an empty text or
    // no chosen column), in order.
    QList<TreeChild> applySearch(const PageContext& context, const QList<TreeChild>& items) const;

    // Makes `item` the current item and selects it: an item in the chain cuts the chain after
    // it (unless `forceChainReset`), a child of a chain element is appended after that
    // element, any other item gets the chain rebuilt from the root.
    void selectLink(const PageContext& context, const TreeChild& item, bool editMobile = false,
                    bool forceChainReset = false) const;
};

} // namespace halix::ui
