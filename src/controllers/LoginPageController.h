#pragma once

#include "models/LoginData.h"
#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// The sign-in form's values; views replace them with changed copies.
class LoginPageController : public state::Holder<LoginData>
{
};

inline const state::Provider<LoginPageController> loginPageControllerProvider{.name = "loginPageController",
                                                                              .keepAlive = true};

} // namespace halix
