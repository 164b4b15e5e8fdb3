/*
 * Gathers the module types that end a path into one list, building an entry for each from its
 * class alone. No module object is made here; the caller receives the list by value.
 */
#include "models/dialplan/ModuleTypeTable.h"

#include "models/dialplan/module/only_out/conference/ConferenceModule.h"
#include "models/dialplan/module/only_out/dialplan_call/DialplanCallModule.h"
#include "models/dialplan/module/only_out/external_call/ExternalCallModule.h"
#include "models/dialplan/module/only_out/hangup/HangupModule.h"
#include "models/dialplan/module/only_out/macro_return/MacroReturnModule.h"
#include "models/dialplan/module/only_out/personal_voicemail/PersonalVoicemailModule.h"
#include "models/dialplan/module/only_out/voicemail/VoicemailModule.h"

namespace halix {

// The terminal types in dispatch order.
std::vector<ModuleTypeEntry> terminalModuleTypes()
{
    // A new terminal type needs its header above and an entry here, placed with the dispatch order
    // in mind.
    return {
        moduleTypeEntry<ConferenceModule>(),   moduleTypeEntry<ExternalCallModule>(),
        moduleTypeEntry<DialplanCallModule>(), moduleTypeEntry<MacroReturnModule>(),
        moduleTypeEntry<HangupModule>(),       moduleTypeEntry<PersonalVoicemailModule>(),
        moduleTypeEntry<VoicemailModule>(),
    };
}

} // namespace halix
