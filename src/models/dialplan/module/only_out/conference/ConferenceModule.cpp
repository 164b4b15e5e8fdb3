/*
 * Maps a conference module to its stored keys. The caller's role appears as two separate flags,
 * IsAdmin and IsMarked.
 */
#include "models/dialplan/module/only_out/conference/ConferenceModule.h"

namespace halix {

ModuleFieldList<ConferenceModule> ConferenceModule::ownFields()
{
    using M = ConferenceModule;
    // AnnounceJoinQuit is the one flag that defaults to true. Pin is wrapped as a secret, in line
    // with the secret mark on its form control.
    return {
        json::defaulted<M>("ConferenceNumber", &M::number, QStringLiteral("0")),
        json::defaulted<M>("IsAdmin", &M::isAdmin, false),
        json::defaulted<M>("IsMarked", &M::isMarked, false),
        json::defaulted<M>("Quiet", &M::isQuiet, false),
        json::defaulted<M>("WaitMarked", &M::waitMarked, false),
        json::defaulted<M>("EndMarked", &M::endMarked, false),
        json::defaulted<M>("AnnounceJoinQuit", &M::announceJoinQuit, true),
        json::defaulted<M>("PlayDTMF", &M::playDTMF, false),
        json::secret(json::optional<M>("Pin", &M::pin)),
        json::optional<M>("MohEmpty", &M::mohEmpty),
    };
}

} // namespace halix
