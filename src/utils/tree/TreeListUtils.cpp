#include "utils/tree/TreeListUtils.h"

#include <algorithm>
#include <numeric>

namespace halix {

namespace {
QList<TreeChild> childrenOf(const TreeChild* node)
{
    return node && node->children ? *node->children : QList<TreeChild>{};
}
} // namespace

QList<TreeChild> TreeListUtils::contextualData(const TreeChild& root, const TreeIndex& index, const QStringList& chain,
                                               bool searchShown)
{
    QList<TreeChild> nodes;
    if (searchShown) {
        nodes = root.getAllDescendants();
    } else if (chain.isEmpty()) {
        nodes = childrenOf(&root);
    } else {
        const TreeChild* current = index.find(root, chain.last());
        if (current && current->type == 4)
            nodes = chain.size() >= 2 ? childrenOf(index.find(root, chain.at(chain.size() - 2))) : QList<TreeChild>{};
        else
            nodes = childrenOf(current);
    }
    sortByLabel(nodes);
    return nodes;
}

QList<TreeChild> TreeListUtils::applySearch(const QList<TreeChild>& nodes, const QString& text)
{
    if (text.isEmpty())
        return nodes;
    const QString wanted = text.toLower();
    QList<TreeChild> kept;
    for (const TreeChild& node : nodes)
        if (node.label.toLower().contains(wanted))
            kept.append(node);
    return kept;
}

void TreeListUtils::sortByLabel(QList<TreeChild>& nodes)
{
    QStringList keys;
    keys.reserve(nodes.size());
    for (const TreeChild& node : std::as_const(nodes))
        keys.append(node.label.toLower());
    QList<qsizetype> order(nodes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return QString::compare(keys[a], keys[b], Qt::CaseSensitive) < 0; });
    QList<TreeChild> sorted;
    sorted.reserve(nodes.size());
    for (qsizetype i : order)
        sorted.append(std::move(nodes[i]));
    nodes = std::move(sorted);
}

} // namespace halix
