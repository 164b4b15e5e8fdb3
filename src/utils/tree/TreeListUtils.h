#pragma once

#include "models/tree/TreeIndex.h"

#include <QStringList>

namespace halix {

// The rows of the company tree's list, as pointers into the tree they were taken from (valid
// while that tree value lives).
class TreeListUtils
{
public:
    using Rows = QList<const TreeChild*>;

    // With the search bar shown: every node, the root included. Else the children of the
    // current node (the chain's last element; the root's children without one), or for a
    // site its siblings, itself included. Sorted by lower-case label.
    static Rows contextualData(const TreeChild& root, const TreeIndex& index, const QStringList& chain,
                               bool searchShown);
    // The nodes whose lower-case label holds the lower-case text; all of them for an empty
    // text. Order is kept.
    static Rows applySearch(const Rows& nodes, const QString& text);
    // Sorts by label compared in lower case, code unit by code unit (stable).
    static void sortByLabel(Rows& nodes);
};

} // namespace halix
