#pragma once

#include "controllers/site/SectionController.h"

#include <QList>

namespace halix {

// The groups section of the site document.
class GroupsController : public SectionController<&models::AccountConfig::groups>
{
public:
    using SectionController::SectionController;
    using SectionController::updateState;

    const QList<models::Group>& groups() const { return get().allGroups; }
    bool updateState(QList<models::Group> groups) { return updateState(models::Groups{std::move(groups)}); }

    // Appends a new group named "Group" and the first free number, labelled `label`, and
    // writes the list.
    models::Group addNewGroup(const QString& label);

    // Removes the first group with that `groupName` and every occurrence of the name from the
    // other groups' `pickup`, in one write. Nothing else that names the group changes.
    void deleteGroup(const models::Group& group);

    // "Group" and the smallest number from 1 that no group's `groupName` uses.
    static QString newGroupName(const QList<models::Group>& groups);
};

inline const state::Provider<GroupsController> groupsControllerProvider{
    .name = "groupsController", .create = [](state::Container& c) { return std::make_unique<GroupsController>(c); }};

} // namespace halix
