#pragma once

#include "models/tree/TreeChild.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace halix {

// Where each node of a tree stands: its parent and its position in the parent's children.
// A sandbox that occurs twice is indexed at its first place in pre-order.
class TreeIndex
{
public:
    TreeIndex() = default;
    explicit TreeIndex(const TreeChild& root);

    bool contains(const QString& sandbox) const { return m_entries.contains(sandbox); }
    qsizetype size() const { return m_entries.size(); }
    const QString& rootSandbox() const { return m_root; }

    // The positions from the root down to the node; none when it is not in the tree.
    std::optional<QList<qsizetype>> positionsOf(const QString& sandbox) const;
    // The node in `root` (the tree this index was built from); null when absent.
    const TreeChild* find(const TreeChild& root, const QString& sandbox) const;
    // The sandbox of the node's parent; none for the root and for a node outside the tree.
    std::optional<QString> parentOf(const QString& sandbox) const;
    // The sandboxes from the root down to the node; empty when it is not in the tree.
    QStringList pathTo(const QString& sandbox) const;

private:
    struct Entry
    {
        QString parent;
        qsizetype position = -1; // -1 for the root
    };
    void add(const TreeChild& node, const QString& parent, qsizetype position);

    QString m_root;
    QHash<QString, Entry> m_entries;
};

} // namespace halix
