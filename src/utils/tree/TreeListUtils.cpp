/*
 * Selects the tree nodes to list, sorts them and filters them by text. contextualData collects
 * pointers from the tree and passes them through sortByLabel; applySearch then narrows such a list
 * without touching its order. No node is copied, so the tree must outlive the rows.
 */
#include "utils/tree/TreeListUtils.h"

#include <algorithm>
#include <numeric>

namespace halix {

namespace {

void childrenOf(const TreeChild* node, TreeListUtils::Rows& out)
{
    if (!node || !node->children)
        return;
    out.reserve(node->children->size());
    // The loop variable must stay a reference: the address of a copy would dangle after each turn.
    for (const TreeChild& child : *node->children)
        out.append(&child);
}

void everyNode(const TreeChild& node, TreeListUtils::Rows& out)
{
    out.append(&node);
    if (node.children)
        for (const TreeChild& child : *node.children)
            everyNode(child, out);
}

} // namespace

TreeListUtils::Rows TreeListUtils::contextualData(const TreeChild& root, const TreeIndex& index,
                                                  const QStringList& chain, bool searchShown)
{
    Rows rows;
    if (searchShown) {
        rows.reserve(index.size());
        everyNode(root, rows);
    } else if (chain.isEmpty()) {
        childrenOf(&root, rows);
    } else {
        const TreeChild* current = index.find(root, chain.last());
        // Type 4 is a site, which has no list of its own, so the parent's children are shown. The
        // parent is the element before last in the chain; a chain holding only the site gives no
        // rows.
        if (current && current->type == 4) {
            if (chain.size() >= 2)
                childrenOf(index.find(root, chain.at(chain.size() - 2)), rows);
        } else {
            // A node that find did not locate arrives here as null, and childrenOf then adds
            // nothing.
            childrenOf(current, rows);
        }
    }
    sortByLabel(rows);
    return rows;
}

TreeListUtils::Rows TreeListUtils::applySearch(const Rows& nodes, const QString& text)
{
    if (text.isEmpty())
        return nodes;
    const QString wanted = text.toLower();
    Rows kept;
    for (const TreeChild* node : nodes)
        if (node->label.toLower().contains(wanted))
            kept.append(node);
    return kept;
}

void TreeListUtils::sortByLabel(Rows& nodes)
{
    struct Keyed
    {
        QString key;
        const TreeChild* node;
    };
    // Lower-case keys are computed once per node rather than at every comparison.
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(nodes.size()));
    for (const TreeChild* node : std::as_const(nodes))
        keyed.push_back({node->label.toLower(), node});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });
    for (qsizetype i = 0; i < nodes.size(); ++i)
        nodes[i] = keyed[static_cast<std::size_t>(i)].node;
}

} // namespace halix
