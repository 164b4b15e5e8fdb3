/*
 * Stores the announcement choice as text under "Message"; the fallback "Unavailable" repeats the
 * member initialiser in the header.
 */
#include "models/dialplan/module/only_out/personal_voicemail/PersonalVoicemailModule.h"

namespace halix {

ModuleFieldList<PersonalVoicemailModule> PersonalVoicemailModule::ownFields()
{
    using M = PersonalVoicemailModule;
    return {
        json::defaulted<M>("Message", &M::message, QStringLiteral("Unavailable")),
    };
}

} // namespace halix
