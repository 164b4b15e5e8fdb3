#include "models/dialplan/ModuleTypeTable.h"

namespace halix {

// The conditional types in dispatch order ("AdvancedRAI" to "VarCondition").
std::vector<ModuleTypeEntry> conditionalModuleTypes()
{
    return {};
}

} // namespace halix
