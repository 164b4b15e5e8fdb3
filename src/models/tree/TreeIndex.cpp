/*
 * Flattens a tree into a hash from each sandbox to its parent's sandbox and its position there, so
 * that lookups climb parent links instead of searching the tree. The constructor fills the hash
 * once. The climbs run from a node up to the root and are then reversed, and find() replays the
 * positions on a tree the caller passes, since the index holds no pointers into one.
 */
#include "models/tree/TreeIndex.h"

#include <algorithm>

namespace halix {

TreeIndex::TreeIndex(const TreeChild& root) : m_root(root.sandbox)
{
    add(root, QString(), -1);
}

void TreeIndex::add(const TreeChild& node, const QString& parent, qsizetype position)
{
    if (m_entries.contains(node.sandbox))
        return; // a later duplicate (and its subtree) is not indexed
    // A node goes in before its children, so a stored parent always has an entry and a climb ends
    // at the root's -1.
    m_entries.insert(node.sandbox, Entry{parent, position});
    if (!node.children)
        return;
    for (qsizetype i = 0; i < node.children->size(); ++i)
        add(node.children->at(i), node.sandbox, i);
}

std::optional<QList<qsizetype>> TreeIndex::positionsOf(const QString& sandbox) const
{
    QList<qsizetype> positions;
    QString current = sandbox;
    for (;;) {
        auto it = m_entries.constFind(current);
        if (it == m_entries.constEnd())
            return std::nullopt;
        if (it->position < 0)
            break;
        positions.append(it->position);
        current = it->parent;
    }
    // For the second child of the root's first child the climb gathers 1, 0, which becomes 0, 1.
    // The root itself gives an empty list, not none.
    std::reverse(positions.begin(), positions.end());
    return positions;
}

const TreeChild* TreeIndex::find(const TreeChild& root, const QString& sandbox) const
{
    const auto positions = positionsOf(sandbox);
    if (!positions)
        return nullptr;
    const TreeChild* node = &root;
    for (qsizetype position : *positions) {
        if (!node->children || position >= node->children->size())
            return nullptr; // not the tree this index was built from
        node = &node->children->at(position);
    }
    // Another tree can have a different node at the same positions, so the sandbox is compared as
    // well.
    return node->sandbox == sandbox ? node : nullptr;
}

std::optional<QString> TreeIndex::parentOf(const QString& sandbox) const
{
    auto it = m_entries.constFind(sandbox);
    if (it == m_entries.constEnd() || it->position < 0)
        return std::nullopt;
    return it->parent;
}

QStringList TreeIndex::pathTo(const QString& sandbox) const
{
    QStringList path;
    QString current = sandbox;
    for (;;) {
        auto it = m_entries.constFind(current);
        if (it == m_entries.constEnd())
            return {};
        path.append(current);
        if (it->position < 0)
            break;
        current = it->parent;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace halix
