/*
 * Maps a tree node to JSON and offers copying, flattening, icon choice and ordering on it. The
 * node type is recursive: reading "childrens" comes back to the same field table for each child,
 * so one read builds the whole subtree.
 */
#include "models/tree/TreeChild.h"

namespace halix {

const json::Fields<TreeChild>& TreeChild::jsonFields()
{
    static const json::Fields<TreeChild> fields{
        json::required("sandbox", &TreeChild::sandbox),
        json::required("type", &TreeChild::type),
        json::required("label", &TreeChild::label),
        json::optional("childrens", &TreeChild::children),
        json::optional("users_count", &TreeChild::usersCount),
        json::optional("devices_count", &TreeChild::devicesCount),
        json::optional("options", &TreeChild::options),
    };
    return fields;
}

TreeChild TreeChild::copyWith(const Changes& changes) const
{
    TreeChild copy = *this;
    // Two levels of optional: an unset outer one keeps the children, while an outer one holding
    // nullopt removes them.
    if (changes.children)
        copy.children = *changes.children;
    if (changes.label)
        copy.label = *changes.label;
    if (changes.sandbox)
        copy.sandbox = *changes.sandbox;
    if (changes.type)
        copy.type = *changes.type;
    return copy;
}

namespace {
void collect(const TreeChild& node, QList<TreeChild>& out)
{
    // The copy keeps its own children, so a root with one child gives two entries, the first still
    // containing the second.
    out.append(node);
    if (node.children)
        for (const TreeChild& child : *node.children)
            collect(child, out);
}
} // namespace

QList<TreeChild> TreeChild::getAllDescendants() const
{
    QList<TreeChild> out;
    collect(*this, out);
    return out;
}

QString TreeChild::getIcon() const
{
    switch (type) {
    case 0: return QStringLiteral("crown");
    case 1: return QStringLiteral("collaboration_idea");
    case 2: return QStringLiteral("office_worker");
    case 3: return QStringLiteral("office_building");
    case 4: return QStringLiteral("server");
    default: return QStringLiteral("minus_circle");
    }
}

int TreeChild::compareTo(const TreeChild& other) const
{
    // Looks at the sandbox alone, so a result of 0 does not imply operator==, which compares every
    // field.
    return QString::compare(sandbox, other.sandbox, Qt::CaseSensitive);
}

} // namespace halix
