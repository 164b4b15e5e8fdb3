#include "controllers/TablePageSearchController.h"

#include "controllers/UIController.h"

namespace halix {

TablePageSearchController::TablePageSearchController(UIController& pages)
{
    m_pages = pages.listen([this] { resetSearch(); });
}

const state::Provider<TablePageSearchController> tablePageSearchControllerProvider{
    .name = "tablePageSearchController", .create = [](state::Container& c) {
        return std::make_unique<TablePageSearchController>(c.get(uiControllerProvider));
    }};

} // namespace halix
