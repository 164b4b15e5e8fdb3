#pragma once

#include "controllers/site/SectionController.h"

namespace halix {

// The function codes of the site: function-key name to code, in the document's order.
class FunctionKeysController : public SectionController<&models::AccountConfig::functionKeys>
{
public:
    using SectionController::SectionController;
};

inline const state::Provider<FunctionKeysController> functionKeysControllerProvider{
    .name = "functionKeysController",
    .create = [](state::Container& c) { return std::make_unique<FunctionKeysController>(c); }};

} // namespace halix
