#pragma once

#include "controllers/company/TreeController.h"
#include "controllers/selection/SelectionController.h"
#include "state/Container.h"

namespace halix {

// The selected node of the company tree, held by its sandbox; the node is read from the
// current tree, so a renamed or changed node is never shown from a stale copy.
class TreeSelectionController : public SelectionController<QString>
{
public:
    void selectChild(const std::optional<TreeChild>& node)
    {
        if (node)
            select(node->sandbox);
        else
            resetSelection();
    }

    // The selected node as it is in `tree`; none without a selection or when it left the tree.
    std::optional<TreeChild> selectedNode(const TreeController& tree) const
    {
        return get() ? tree.find(*get()) : std::nullopt;
    }
};

inline const state::Provider<TreeSelectionController> treeSelectionControllerProvider{
    .name = "treeSelectionController"};

} // namespace halix
