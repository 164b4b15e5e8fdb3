#pragma once

#include "models/tree/TreeChild.h"
#include "models/tree/TreeIndex.h"
#include "state/Container.h"
#include "state/LateHolder.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace halix {

// The root node of the signed-in company's tree; no value before a company sign-in. Each
// change makes a new tree; the index of its sandboxes follows every change.
class TreeController : public state::LateHolder<TreeChild>
{
public:
    explicit TreeController(state::Container& container);
    ~TreeController() override;

    // The sandbox index of the held tree (empty before a sign-in).
    const TreeIndex& index() const { return m_index; }
    // The node of the held tree with that sandbox.
    std::optional<TreeChild> find(const QString& sandbox) const;
    // The parent, in the held tree, of the node with that sandbox; none for the root.
    std::optional<TreeChild> parentOf(const QString& sandbox) const;

    // Puts `child` in the place of the node with its sandbox (the root included); a sandbox
    // that is not in the tree changes nothing.
    void updateChild(const TreeChild& child);

    // Deletes the node on the server with `token` and removes every node with its sandbox
    // from the tree; gives the parent as it is afterwards. A node without a parent (the
    // root, or one no longer in the tree) fails before anything is sent.
    QCoro::Task<TreeChild> deleteChildAndUpdate(QString token, TreeChild node);

private:
    state::Container& m_root;
    TreeIndex m_index;
    state::Subscription m_indexing;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

inline const state::Provider<TreeController> treeControllerProvider{
    .name = "treeController",
    .create = [](state::Container& c) { return std::make_unique<TreeController>(c); },
    .keepAlive = true};

} // namespace halix
