/*
 * Holds the one definition of the provider its header declares extern.
 */
#include "controllers/TablePageSearchController.h"

namespace halix {

const state::Provider<TablePageSearchController> tablePageSearchControllerProvider{.name = "tablePageSearchController"};

} // namespace halix
