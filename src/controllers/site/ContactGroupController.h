#pragma once

#include "controllers/site/ContactGrpsController.h"
#include "models/ContactGroup.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <QList>

namespace halix {

// The list of contact groups of the contact groups section; follows that section.
class ContactGroupController : public state::DerivedHolder<ContactGrpsController, QList<models::ContactGroup>>
{
public:
    explicit ContactGroupController(state::Container& container)
        : DerivedHolder(container.get(contactGrpsControllerProvider),
                        [](const models::ContactGrps& section) { return section.listeGroupes; }),
          m_section(container.get(contactGrpsControllerProvider))
    {}

    // Replaces the list in a copy of the section and writes it. False without a document.
    bool updateState(QList<models::ContactGroup> groups)
    {
        models::ContactGrps section = m_section.get();
        section.listeGroupes = std::move(groups);
        return m_section.updateState(std::move(section));
    }

private:
    ContactGrpsController& m_section;
};

inline const state::Provider<ContactGroupController> contactGroupControllerProvider{
    .name = "contactGroupController",
    .create = [](state::Container& c) { return std::make_unique<ContactGroupController>(c); }};

} // namespace halix
