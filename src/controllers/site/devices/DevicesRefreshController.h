#pragma once

#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// A flag flipped to make the devices page and the status chips draw again.
class DevicesRefreshController : public state::Holder<bool>
{
public:
    void toggle() { set(!get()); }
};

inline const state::Provider<DevicesRefreshController> devicesRefreshControllerProvider{.name =
                                                                                            "devicesRefreshController"};

} // namespace halix
