#pragma once

#include "models/tree/TreeChild.h"
#include "models/tree/TreeChildData.h"

#include <optional>

namespace halix {

// What the company tree page allows for a node, and the values its general tab derives.
class TreeNodeRules
{
public:
    // Add: a node is selected and its level is at most 3 (a site takes no children).
    static bool isAddActionEnabled(const std::optional<TreeChild>& selected);
    // Delete: not an administrator node, and no children.
    static bool isDeleteActionEnabled(const TreeChild& node);
    // Save: any node but a site whose sales model is DEFAULT (or out of range).
    static bool isSaveEnabled(const TreeChild& node, const TreeChildData& data);
    // Opening a site: sales models DEFAULT, V2_USERS and V2_CHANNELS; never a company node.
    static bool canAccessPbx(const TreeChild& node, const TreeChildData& data);
    // The key naming a node's level: "tree.admin" (0), "tree.provider", "tree.reseller",
    // "tree.client", "tree.site" (4); "shared.no_data" for any other level.
    static QString levelKey(qint64 level);
    // The list's heading key: by the selected node's level (a site counts as 4, another node as
    // its level + 1), else by the root's level + 1.
    static QString columnLabelKey(const std::optional<TreeChild>& selected, const TreeChild& root);
    // The users of the node and of every node below it that carries a count.
    static qint64 usersSum(const TreeChild& node);
    // The channel limits a site can switch to: 4, 8, 16, 24 and 32 not below its limit (4
    // when absent); a limit that is not among them comes first as an entry of its own.
    static QList<qint64> channelChoices(const std::optional<qint64>& maxUsers);
    // The channel limit shown: the limit, 4 when absent.
    static qint64 channelLimit(const std::optional<qint64>& maxUsers) { return maxUsers.value_or(4); }
    // The trunk with "use credentials" switched: off also clears the user name and the
    // password and turns registration off; on keeps them.
    static TreeChildTrunk withUseCredentials(const TreeChildTrunk& trunk, bool on);
};

} // namespace halix
