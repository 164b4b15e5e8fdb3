/*
 * Binds the generic section controller to the contactGrps member of AccountConfig; the base class
 * does the reading and writing, and no behaviour is added to it here.
 */
#pragma once

#include "controllers/site/SectionController.h"
#include "models/AccountConfig.h"
#include "state/Container.h"

namespace halix {

// The contact groups section of the site document.
class ContactGrpsController : public SectionController<&models::AccountConfig::contactGrps>
{
public:
    using SectionController::SectionController;
};

inline const state::Provider<ContactGrpsController> contactGrpsControllerProvider{
    .name = "contactGrpsController",
    .create = [](state::Container& c) { return std::make_unique<ContactGrpsController>(c); }};

} // namespace halix
