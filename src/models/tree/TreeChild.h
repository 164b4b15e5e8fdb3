#pragma once

#include "models/json/OrderedTextMap.h"
#include "models/json/Record.h"

namespace halix {

// The levels of the company tree; elsewhere levels are plain integers.
enum class TreeChildType { ADMIN = 0 };

// One node of the company tree: a company at its level (0 to 3) or a site (4).
struct TreeChild
{
    QString sandbox; // the node's identifier
    qint64 type = 0; // the level
    QString label;
    std::optional<QList<TreeChild>> children; // JSON "childrens"; absent differs from empty
    std::optional<qint64> usersCount;
    std::optional<qint64> devicesCount;
    std::optional<json::OrderedTextMap> options;

    static const json::Fields<TreeChild>& jsonFields();
    static TreeChild fromJson(const json::Json& object) { return json::read<TreeChild>(object); }
    json::Json toJson() const { return json::write(*this); }

    // Only these four can be given; the counts and options are carried over.
    struct Changes
    {
        std::optional<std::optional<QList<TreeChild>>> children;
        std::optional<QString> label;
        std::optional<QString> sandbox;
        std::optional<qint64> type;
    };
    TreeChild copyWith(const Changes& changes) const;

    // The node itself, then every node below it, depth first in list order (pre-order).
    QList<TreeChild> getAllDescendants() const;

    const std::optional<QList<TreeChild>>& getChildren() const { return children; }
    const QString& getLabel() const { return label; }
    // The icon name of the level ("minus_circle" for an unknown level).
    QString getIcon() const;
    // Compares the sandboxes code unit by code unit; 0 means the same node.
    int compareTo(const TreeChild& other) const;

    bool operator==(const TreeChild&) const = default;
};

} // namespace halix
