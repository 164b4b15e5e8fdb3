/*
 * Stores the announcement and the destination box; both fallbacks repeat the member initialisers
 * in the header and must follow them.
 */
#include "models/dialplan/module/only_out/voicemail/VoicemailModule.h"

namespace halix {

ModuleFieldList<VoicemailModule> VoicemailModule::ownFields()
{
    using M = VoicemailModule;
    return {
        json::defaulted<M>("Message", &M::message, QStringLiteral("Unavailable")),
        json::defaulted<M>("Destination", &M::destination, QStringLiteral("EntrepriseVm")),
    };
}

} // namespace halix
