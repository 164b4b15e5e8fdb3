#pragma once

#include "models/tree/TreeCounts.h"
#include "state/Container.h"
#include "state/LateHolder.h"

namespace halix {

// The usage counts of the signed-in company; no value before a company sign-in.
class TreeCountsController : public state::LateHolder<TreeCounts>
{
public:
    TreeCountsController() : LateHolder("TreeCountsController") {}
};

inline const state::Provider<TreeCountsController> treeCountsControllerProvider{.name = "treeCountsController",
                                                                                .keepAlive = true};

} // namespace halix
