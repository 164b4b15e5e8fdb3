#pragma once

#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// A flag whose flips make the company tree page rebuild; its value means nothing.
class TreeRefreshController : public state::Holder<bool>
{
public:
    void toggle() { set(!get()); }
};

inline const state::Provider<TreeRefreshController> treeRefreshControllerProvider{.name = "treeRefreshController"};

} // namespace halix
