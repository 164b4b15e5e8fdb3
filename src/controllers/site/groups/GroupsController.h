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
};

inline const state::Provider<GroupsController> groupsControllerProvider{
    .name = "groupsController", .create = [](state::Container& c) { return std::make_unique<GroupsController>(c); }};

} // namespace halix
