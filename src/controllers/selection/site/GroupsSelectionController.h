#pragma once

#include "controllers/selection/SelectionController.h"
#include "controllers/site/groups/GroupsController.h"

#include <optional>

namespace halix {

// The group selected on the groups page, held by `groupName`.
class GroupsSelectionController : public SelectionController<QString>
{
public:
    explicit GroupsSelectionController(state::Container& container)
        : m_groups(container.get(groupsControllerProvider)), m_keep(m_groups.listen([] {}))
    {}

    // Selects the group, or clears the selection; not a toggle.
    void selectGroup(const std::optional<models::Group>& group)
    {
        if (group)
            select(group->groupName);
        else
            resetSelection();
    }

    std::optional<models::Group> selectedGroup() const
    {
        if (!hasSelection())
            return std::nullopt;
        for (const models::Group& group : m_groups.groups())
            if (group.groupName == *get())
                return group;
        return std::nullopt;
    }

    // Replaces the first group with the same `groupName` and writes the list; a name that no
    // group has writes nothing.
    void updateState(const models::Group& group)
    {
        QList<models::Group> list = m_groups.groups();
        for (qsizetype i = 0; i < list.size(); ++i)
            if (std::as_const(list)[i].groupName == group.groupName) {
                list[i] = group;
                m_groups.updateState(std::move(list));
                return;
            }
    }

private:
    GroupsController& m_groups;
    state::Subscription m_keep; // the list holder lives as long as the selection
};

inline const state::Provider<GroupsSelectionController> groupsSelectionControllerProvider{
    .name = "groupsSelectionController",
    .create = [](state::Container& c) { return std::make_unique<GroupsSelectionController>(c); }};

} // namespace halix
