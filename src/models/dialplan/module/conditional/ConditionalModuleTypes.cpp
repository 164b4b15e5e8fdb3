/*
 * Collects the table entries of the conditional module types, each made from the type alone by
 * moduleTypeEntry.
 */
#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/module/conditional/ConditionalModules.h"

namespace halix {

// The conditional types in dispatch order ("AdvancedRAI" to "VarCondition").
std::vector<ModuleTypeEntry> conditionalModuleTypes()
{
    // Kept by hand: a type without a line here is not in the result, even if ConditionalModules.h
    // includes it. The order does not follow the class names (SmartRAIModule stands before
    // OriginModule), so sorting by them would change it.
    return {
        moduleTypeEntry<AdvancedRAIModule>(), moduleTypeEntry<DayNightModule>(),
        moduleTypeEntry<HolidaysModule>(),    moduleTypeEntry<SmartRAIModule>(),
        moduleTypeEntry<OriginModule>(),      moduleTypeEntry<PersonalStatusModule>(),
        moduleTypeEntry<OfficeHoursModule>(), moduleTypeEntry<OutboundAPIModule>(),
        moduleTypeEntry<RAIModule>(),         moduleTypeEntry<ReadKeysModule>(),
        moduleTypeEntry<SimpleQueueModule>(), moduleTypeEntry<TestStatusModule>(),
        moduleTypeEntry<UsersGroupModule>(),  moduleTypeEntry<VarConditionModule>(),
    };
}

} // namespace halix
