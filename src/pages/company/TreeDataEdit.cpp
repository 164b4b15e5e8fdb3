/*
 * Edits the held node details by copy: `apply` fetches the data for the sandbox, changes that copy
 * and sets it back, so the holder sees one complete update, or none when it has no details for
 * that sandbox.
 */
#include "pages/company/TreeDataEdit.h"

#include "controllers/company/TreeDataController.h"
#include "state/Container.h"

namespace halix::ui {

std::optional<TreeChildData> TreeDataEdit::current(state::Container& ref, const QString& sandbox)
{
    return ref.get(treeDataControllerProvider).dataFor(sandbox);
}

void TreeDataEdit::apply(state::Container& ref, const QString& sandbox,
                         const std::function<void(TreeChildData&)>& change, bool markChanged)
{
    auto& holder = ref.get(treeDataControllerProvider);
    std::optional<TreeChildData> data = holder.dataFor(sandbox);
    if (!data)
        return;
    change(*data);
    if (markChanged)
        data->hasChanged = true;
    holder.set(std::move(data));
}

} // namespace halix::ui
