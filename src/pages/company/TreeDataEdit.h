#pragma once

#include "models/tree/TreeChildData.h"

#include <functional>
#include <optional>

namespace halix::state {
class Container;
}

namespace halix::ui {

// The tabs' access to the details of the node they show: read and change them only while
// the held details are that node's.
class TreeDataEdit
{
public:
    static std::optional<TreeChildData> current(state::Container& ref, const QString& sandbox);
    // Puts a changed copy into the holder, marked changed unless `markChanged` is off.
    static void apply(state::Container& ref, const QString& sandbox, const std::function<void(TreeChildData&)>& change,
                      bool markChanged = true);
};

} // namespace halix::ui
