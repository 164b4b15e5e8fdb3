/*
 * Edits the company tree by replacing it: a change builds a new root and sets it, which runs the
 * listener that rebuilds the sandbox index. Lookups combine that index with the held tree, so the
 * two must always describe the same value. A deletion goes to the server first and touches the
 * held tree only after the request succeeded.
 */
#include "controllers/company/TreeController.h"

#include "controllers/company/CompanyRequests.h"
#include "utils/ApiUtils.h"

namespace halix {

namespace {

// Removes every node with that sandbox below `node`, at any depth.
void removeEverywhere(TreeChild& node, const QString& sandbox)
{
    if (!node.children)
        return;
    // Skips rebuilding the list when no direct child matches and none has children of its own. A
    // child with children counts as a hit, because a match may lie deeper.
    const bool below = std::any_of(node.children->cbegin(), node.children->cend(), [&](const TreeChild& child) {
        return child.sandbox == sandbox || child.children;
    });
    if (!below)
        return;
    QList<TreeChild> kept;
    kept.reserve(node.children->size());
    for (const TreeChild& child : std::as_const(*node.children)) {
        // A match is dropped together with its whole subtree; only the kept children are searched
        // further.
        if (child.sandbox == sandbox)
            continue;
        TreeChild copy = child;
        removeEverywhere(copy, sandbox);
        kept.append(std::move(copy));
    }
    node.children = std::move(kept);
}

} // namespace

TreeController::TreeController(state::Container& container) : LateHolder("TreeController"), m_root(container)
{
    // Registered first, so the index is current before any other observer runs.
    m_indexing = listen([this] { m_index = hasValue() ? TreeIndex(*get()) : TreeIndex(); });
}

TreeController::~TreeController()
{
    m_alive.reset();
}

std::optional<TreeChild> TreeController::find(const QString& sandbox) const
{
    if (!hasValue())
        return std::nullopt;
    const TreeChild* node = m_index.find(*get(), sandbox);
    return node ? std::optional<TreeChild>(*node) : std::nullopt;
}

std::optional<TreeChild> TreeController::parentOf(const QString& sandbox) const
{
    const auto parent = m_index.parentOf(sandbox);
    return parent ? find(*parent) : std::nullopt;
}

void TreeController::updateChild(const TreeChild& child)
{
    if (!hasValue())
        return;
    if (child.sandbox == get()->sandbox) {
        setValue(child);
        return;
    }
    const auto positions = m_index.positionsOf(child.sandbox);
    if (!positions || positions->isEmpty())
        return;
    TreeChild root = *get();
    TreeChild* node = &root;
    // Positions are child indexes from the root down, and the loop stops one short so the last one
    // can be overwritten. For [2, 0] it steps once, to the root's third child, and then that
    // node's first child is replaced.
    for (qsizetype i = 0; i + 1 < positions->size(); ++i)
        node = &(*node->children)[positions->at(i)];
    (*node->children)[positions->last()] = child;
    setValue(std::move(root));
}

QCoro::Task<TreeChild> TreeController::deleteChildAndUpdate(QString token, TreeChild node)
{
    const std::optional<TreeChild> current = find(node.sandbox);
    // Taken before the request, since the index no longer knows the node once it is removed.
    const auto parentSandbox = m_index.parentOf(node.sandbox);
    if (!current || !parentSandbox)
        throw ApiError(QStringLiteral("deleteChildAndUpdate error : the node has no parent"));

    // The type comes from the held node, not from the `node` argument, which may be an older copy.
    const QString prefix = current->type == 4 ? QStringLiteral("admin/deletePbx/") : QStringLiteral("admin/deleteChild/");
    std::weak_ptr<bool> alive = m_alive;
    co_await CompanyRequests::send(m_root, QStringLiteral("DELETE"), CompanyRequests::sandboxPath(prefix, node.sandbox),
                                   std::nullopt, token);
    // The lifetime is tested first, as hasValue() must not run on a destroyed controller.
    if (alive.expired() || !hasValue())
        throw ApiError(QStringLiteral("deleteChildAndUpdate error : the tree is gone"));

    // The parent found before the request; read again, as the tree may have changed meanwhile.
    TreeChild root = *get();
    removeEverywhere(root, node.sandbox);
    setValue(std::move(root));
    // setValue has already rebuilt the index here, so this finds the parent without the deleted
    // child.
    if (auto parent = find(*parentSandbox))
        co_return *parent;
    throw ApiError(QStringLiteral("deleteChildAndUpdate error : the parent is gone"));
}

} // namespace halix
