/*
 * Supplies the table entries for the classic module types, one per module class, each made by the
 * `moduleTypeEntry` template from the class alone. The function keeps no state: each call builds a
 * new vector that the caller owns. A new classic type needs its header included here and an entry
 * in the list.
 */
#include "models/dialplan/ModuleTypeTable.h"

#include "models/dialplan/module/classic/alter_cid/AlterCIDModule.h"
#include "models/dialplan/module/classic/anonymous_call/AnonymousCallModule.h"
#include "models/dialplan/module/classic/callback/CallBackModule.h"
#include "models/dialplan/module/classic/extended_queue/ExtendedQueueModule.h"
#include "models/dialplan/module/classic/group/GroupModule.h"
#include "models/dialplan/module/classic/macro_call/MacroCallModule.h"
#include "models/dialplan/module/classic/number_selection/NumberSelectionModule.h"
#include "models/dialplan/module/classic/personal_device/PersonalDeviceModule.h"
#include "models/dialplan/module/classic/personal_forking/PersonalForkingModule.h"
#include "models/dialplan/module/classic/pick_up/PickUpModule.h"
#include "models/dialplan/module/classic/read_number/ReadNumberModule.h"
#include "models/dialplan/module/classic/read_sound_file/ReadSoundFileModule.h"
#include "models/dialplan/module/classic/record/RecordModule.h"
#include "models/dialplan/module/classic/set_var/SetVarModule.h"
#include "models/dialplan/module/classic/user_call/UserCallModule.h"
#include "models/dialplan/module/classic/variable_call/VariableCallModule.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"

namespace halix {

// The classic types in dispatch order.
std::vector<ModuleTypeEntry> classicModuleTypes()
{
    // The position of an entry is part of the result, as the vector keeps the order written here.
    // That order is not alphabetical, unlike the includes above, so do not sort it to match them;
    // choose the place of a new entry with the dispatch order in mind.
    return {
        moduleTypeEntry<AlterCIDModule>(),
        moduleTypeEntry<AnonymousCallModule>(),
        moduleTypeEntry<PickUpModule>(),
        moduleTypeEntry<CallBackModule>(),
        moduleTypeEntry<VariableCallModule>(),
        moduleTypeEntry<UserCallModule>(),
        moduleTypeEntry<ExtendedQueueModule>(),
        moduleTypeEntry<GroupModule>(),
        moduleTypeEntry<MacroCallModule>(),
        moduleTypeEntry<NumberSelectionModule>(),
        moduleTypeEntry<ReadSoundFileModule>(),
        moduleTypeEntry<PersonalDeviceModule>(),
        moduleTypeEntry<PersonalForkingModule>(),
        moduleTypeEntry<RecordModule>(),
        moduleTypeEntry<ReadNumberModule>(),
        moduleTypeEntry<SetVarModule>(),
        moduleTypeEntry<WaitModule>(),
    };
}

} // namespace halix
