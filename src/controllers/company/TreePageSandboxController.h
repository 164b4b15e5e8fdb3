#pragma once

#include "state/Container.h"
#include "state/Holder.h"

#include <optional>

namespace halix {

// The id of the site last opened from the company tree (none at first).
class TreePageSandboxController : public state::Holder<std::optional<QString>>
{
};

inline const state::Provider<TreePageSandboxController> treePageSandboxControllerProvider{
    .name = "treePageSandboxController", .keepAlive = true};

} // namespace halix
