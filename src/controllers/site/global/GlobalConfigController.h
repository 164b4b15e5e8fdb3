#pragma once

#include "controllers/site/SectionController.h"

namespace halix {

// The site-wide settings section ("entrGlobalConfig"); the conferences live inside it.
class GlobalConfigController : public SectionController<&models::AccountConfig::globalConfig>
{
public:
    using SectionController::SectionController;
};

inline const state::Provider<GlobalConfigController> globalConfigControllerProvider{
    .name = "globalConfigController",
    .create = [](state::Container& c) { return std::make_unique<GlobalConfigController>(c); }};

} // namespace halix
