#pragma once

#include "models/AdminConfig.h"
#include "state/Container.h"
#include "state/LateHolder.h"

namespace halix {

// The signed-in site's PBX parameters; no value before a site sign-in.
class AdminConfigController : public state::LateHolder<models::AdminConfig>
{
public:
    AdminConfigController() : LateHolder("AdminConfigController") {}
};

inline const state::Provider<AdminConfigController> adminConfigControllerProvider{.name = "adminConfigController",
                                                                                  .keepAlive = true};

} // namespace halix
