#include "models/dialplan/ModuleTypeTable.h"

namespace halix {

// The classic types in dispatch order ("AlterCID" to "Wait").
std::vector<ModuleTypeEntry> classicModuleTypes()
{
    return {};
}

} // namespace halix
