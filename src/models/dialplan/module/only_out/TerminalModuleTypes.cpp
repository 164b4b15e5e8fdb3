#include "models/dialplan/ModuleTypeTable.h"

namespace halix {

// The terminal types in dispatch order ("Conference" to "VoiceMail").
std::vector<ModuleTypeEntry> terminalModuleTypes()
{
    return {};
}

} // namespace halix
