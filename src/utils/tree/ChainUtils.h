#pragma once

#include "models/tree/TreeIndex.h"

#include <QStringList>

namespace halix {

// The breadcrumb chain of the company tree (sandboxes from the root to the current node).
class ChainUtils
{
public:
    struct Selection
    {
        QStringList chain; // the chain to publish
        QString selected;  // the node to select
        bool operator==(const Selection&) const = default;
    };

    // Makes `item` the current node. Without `forceChainReset`, an item already in the chain
    // cuts the chain after it; otherwise the chain is cut after the item's parent when the
    // parent is in the chain, else rebuilt from the root. An item outside the tree resets
    // the chain to the root, which is then selected.
    static Selection selectLink(const QStringList& chain, const TreeIndex& index, const QString& item,
                                bool forceChainReset = false);

    // The chain from the root down to `item`; the root alone when the item is not in the tree.
    static QStringList recreateChain(const TreeIndex& index, const QString& item);
};

} // namespace halix
