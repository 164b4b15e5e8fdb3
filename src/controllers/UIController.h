#pragma once

#include "controllers/PageDescriptor.h"
#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// The page that fills the window. Any holder of it may set it; when a session opens or
// closes (not when its tokens change) it goes back to the page the sessions call for:
// the site home page, else the company home page, else the sign-in page.
class UIController : public state::Holder<PagePtr>
{
public:
    explicit UIController(state::Container& container);

private:
    state::Subscription m_sessions;
};

inline const state::Provider<UIController> uiControllerProvider{
    .name = "uiController",
    .create = [](state::Container& c) { return std::make_unique<UIController>(c); },
    .keepAlive = true};

} // namespace halix
