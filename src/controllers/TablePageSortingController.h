#pragma once

#include "models/SortingData.h"
#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// The one sort state of the table pages; it lives while a table page observes it, so a page
// that is not a table page in between drops it.
class TablePageSortingController : public state::Holder<SortingData>
{
};

inline const state::Provider<TablePageSortingController> tablePageSortingControllerProvider{
    .name = "tablePageSortingController"};

} // namespace halix
