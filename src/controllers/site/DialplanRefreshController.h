#pragma once

#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// A flag whose only meaning is its change: flipped to make the editor draw again.
class DialplanRefreshController : public state::Holder<bool>
{
public:
    void toggle() { set(!get()); }
};

inline const state::Provider<DialplanRefreshController> dialplanRefreshControllerProvider{
    .name = "dialplanRefreshController"};

} // namespace halix
