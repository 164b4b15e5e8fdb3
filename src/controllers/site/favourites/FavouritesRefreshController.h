#pragma once

#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// A flag whose only meaning is its change: flipped to make the favourites page draw again.
class FavouritesRefreshController : public state::Holder<bool>
{
public:
    void toggle() { set(!get()); }
};

inline const state::Provider<FavouritesRefreshController> favouritesRefreshControllerProvider{
    .name = "favouritesRefreshController"};

} // namespace halix
