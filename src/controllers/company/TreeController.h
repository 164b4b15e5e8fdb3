#pragma once

#include "models/tree/TreeChild.h"
#include "state/Container.h"
#include "state/LateHolder.h"

namespace halix {

// The root node of the signed-in company's tree; no value before a company sign-in.
class TreeController : public state::LateHolder<TreeChild>
{
public:
    TreeController() : LateHolder("TreeController") {}
};

inline const state::Provider<TreeController> treeControllerProvider{.name = "treeController", .keepAlive = true};

} // namespace halix
