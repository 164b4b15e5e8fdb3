/*
 * Binds the JSON keys of the site-wide settings to their members, through one table built on first
 * use.
 */
#include "models/GlobalAccountConfig.h"

namespace halix::models {

using namespace json;

const Fields<GlobalAccountConfig>& GlobalAccountConfig::jsonFields()
{
    using G = GlobalAccountConfig;
    // Keys and members are spelled differently in several places, so neither can be derived from
    // the other: "reduceTo10Digit" fills reduceToTenDigit, "entrepriseIp" fills entrepriseIP and
    // "PPRJ_ID" fills pprjId. Case varies between keys as well: "voiceMailPassword" starts in
    // lower case but "VoiceMailEmail" in upper case. Check the exact key here before changing a
    // name.
    static const Fields<G> f{
        required("language", &G::language),
        required("maxCall", &G::maxCall),
        required("moh", &G::moh),
        carried(required("synchronizeContactCRM", &G::synchronizeContactCRM)),
        required("musicParking", &G::musicParking),
        required("maxParkingTime", &G::maxParkingTime),
        required("email", &G::email),
        secret(required("voiceMailPassword", &G::voicemailPassword)),
        carried(required("VoiceMailEmail", &G::voiceMailEmail)),
        required("entrepriseIp", &G::entrepriseIP),
        required("reduceTo10Digit", &G::reduceToTenDigit),
        required("useZero", &G::useZero),
        required("sendVoiceMail", &G::sendVoicemail),
        required("deleteVoiceMail", &G::deleteVoicemail),
        required("readCallerNumber", &G::readCallerNumber),
        required("readEnvelope", &G::readEnvelope),
        required("ringInternal", &G::ringInternal),
        required("ringExternal", &G::ringExternal),
        required("execBeforeOutgoingCall", &G::execBeforeOutgoingCall),
        required("execAfterOutgoingCall", &G::execAfterOutgoingCall),
        required("conferences", &G::conferences),
        carried(required("defaultUser", &G::defaultUser)),
        carried(required("PPRJ_ID", &G::pprjId)),
        carried(required("crmServer", &G::crmServer)),
    };
    return f;
}

} // namespace halix::models
