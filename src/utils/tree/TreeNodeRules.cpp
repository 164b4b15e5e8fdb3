/*
 * Decides which actions a tree node allows and derives the values shown for it. The rules read two
 * different types: the node's `type` is its level, from 0 for an administrator to 4 for a site,
 * while the details' `type` is the sales model, converted through fromInt before it is compared.
 */
#include "utils/tree/TreeNodeRules.h"

#include "models/tree/TreeChildDataType.h"

namespace halix {

namespace {
// Ascending order matters: channelChoices copies the values in this order.
const QList<qint64> kChannelLimits{4, 8, 16, 24, 32};

// The heading of a list of nodes of a level.
QString pluralKey(qint64 level)
{
    // Level 0 has no heading because columnLabelKey asks for a level below the root or the
    // selected node.
    switch (level) {
    case 1:
        return QStringLiteral("tree.providers");
    case 2:
        return QStringLiteral("tree.resellers");
    case 3:
        return QStringLiteral("tree.clients");
    case 4:
        return QStringLiteral("tree.sites");
    default:
        return QStringLiteral("shared.no_data");
    }
}
} // namespace

QString TreeNodeRules::levelKey(qint64 level)
{
    switch (level) {
    case 0:
        return QStringLiteral("tree.admin");
    case 1:
        return QStringLiteral("tree.provider");
    case 2:
        return QStringLiteral("tree.reseller");
    case 3:
        return QStringLiteral("tree.client");
    case 4:
        return QStringLiteral("tree.site");
    default:
        return QStringLiteral("shared.no_data");
    }
}

bool TreeNodeRules::isAddActionEnabled(const std::optional<TreeChild>& selected)
{
    return selected && selected->type <= 3;
}

bool TreeNodeRules::isDeleteActionEnabled(const TreeChild& node)
{
    return node.type != 0 && (!node.children || node.children->isEmpty());
}

bool TreeNodeRules::isSaveEnabled(const TreeChild& node, const TreeChildData& data)
{
    // The sales model counts only for a site; other levels pass without a look at it.
    return node.type != 4 || TreeChildDataTypeExtension::fromInt(data.type) != TreeChildDataType::DEFAULT;
}

bool TreeNodeRules::canAccessPbx(const TreeChild& node, const TreeChildData& data)
{
    if (node.type != 4)
        return false;
    const TreeChildDataType model = TreeChildDataTypeExtension::fromInt(data.type);
    return model == TreeChildDataType::DEFAULT || model == TreeChildDataType::V2_USERS ||
           model == TreeChildDataType::V2_CHANNELS;
}

QString TreeNodeRules::columnLabelKey(const std::optional<TreeChild>& selected, const TreeChild& root)
{
    if (!selected)
        return pluralKey(root.type + 1);
    // A selected reseller (2) heads its list with clients (3). A selected site stays at 4 because
    // the list then shows its sibling sites.
    return pluralKey(selected->type == 4 ? 4 : selected->type + 1);
}

qint64 TreeNodeRules::usersSum(const TreeChild& node)
{
    // A missing count adds 0 but does not stop the descent: a node without a count whose children
    // have 3 and 2 gives 5.
    qint64 sum = node.usersCount.value_or(0);
    if (node.children)
        for (const TreeChild& child : *node.children)
            sum += usersSum(child);
    return sum;
}

QList<qint64> TreeNodeRules::channelChoices(const std::optional<qint64>& maxUsers)
{
    const qint64 limit = channelLimit(maxUsers);
    QList<qint64> choices;
    // A limit of 10 gives 10, 16, 24, 32, and a limit of 8 gives 8, 16, 24, 32. A limit of 40 is
    // the only choice, so the current value can always be shown.
    if (!kChannelLimits.contains(limit))
        choices.append(limit);
    for (qint64 value : kChannelLimits)
        if (value >= limit)
            choices.append(value);
    return choices;
}

TreeChildTrunk TreeNodeRules::withUseCredentials(const TreeChildTrunk& trunk, bool on)
{
    TreeChildTrunk copy = trunk;
    copy.useCredentials = on;
    // Switching on again does not bring back the cleared values or the registration.
    if (!on) {
        copy.username.reset();
        copy.password.reset();
        copy.registered = false;
    }
    return copy;
}

} // namespace halix
