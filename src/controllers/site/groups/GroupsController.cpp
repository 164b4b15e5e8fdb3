/*
 * Adds and removes groups by editing a copy of the section's list and writing it back whole
 * through updateState. The name is the identity used for removal and for pickup references.
 */
#include "controllers/site/groups/GroupsController.h"

#include "utils/PasswordUtils.h"

#include <QSet>

namespace halix {

using models::Group;

QString GroupsController::newGroupName(const QList<Group>& groups)
{
    QSet<QString> taken;
    taken.reserve(groups.size());
    for (const Group& group : groups)
        taken.insert(group.groupName);
    // Ends after at most one try more than there are groups: with "Group1" and "Group3" taken, the
    // second try returns "Group2".
    for (qint64 n = 1;; ++n) {
        QString name = QStringLiteral("Group") + QString::number(n);
        if (!taken.contains(name))
            return name;
    }
}

Group GroupsController::addNewGroup(const QString& label)
{
    Group group = Group::Empty(newGroupName(groups()), label, PasswordUtils::defaultGroupVoicemailCode());
    QList<Group> next = groups();
    next.append(group);
    updateState(std::move(next));
    return group;
}

void GroupsController::deleteGroup(const Group& group)
{
    QList<Group> next = groups();
    bool removed = false;
    for (qsizetype i = 0; i < next.size(); ++i)
        if (next.at(i).groupName == group.groupName) {
            next.removeAt(i);
            removed = true;
            break;
        }
    // An unknown name writes nothing and leaves the pickup lists alone.
    if (!removed)
        return;
    for (Group& other : next)
        if (other.pickup.contains(group.groupName))
            other.pickup.removeAll(group.groupName);
    updateState(std::move(next));
}

} // namespace halix
