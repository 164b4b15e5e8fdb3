/*
 * Moves the breadcrumb chain to a chosen node, trying the cheapest change first and rebuilding
 * from the index last.
 */
#include "utils/tree/ChainUtils.h"

namespace halix {

ChainUtils::Selection ChainUtils::selectLink(const QStringList& chain, const TreeIndex& index, const QString& item,
                                             bool forceChainReset)
{
    // With the chain A, B, C, choosing B gives A, B. A forced reset skips only this test; the
    // parent test below still runs.
    if (!forceChainReset) {
        const qsizetype at = chain.indexOf(item);
        if (at >= 0)
            return {chain.first(at + 1), item};
    }
    if (const auto parent = index.parentOf(item)) {
        const qsizetype at = chain.indexOf(*parent);
        if (at >= 0) {
            QStringList cut = chain.first(at + 1);
            cut.append(item);
            return {cut, item};
        }
    }
    QStringList rebuilt = recreateChain(index, item);
    // The chain is empty when the index lacks the root too, and last() needs an element.
    const QString selected = rebuilt.isEmpty() ? QString() : rebuilt.last();
    return {rebuilt, selected};
}

QStringList ChainUtils::recreateChain(const TreeIndex& index, const QString& item)
{
    QStringList path = index.pathTo(item);
    if (path.isEmpty() && index.contains(index.rootSandbox()))
        path.append(index.rootSandbox());
    return path;
}

} // namespace halix
