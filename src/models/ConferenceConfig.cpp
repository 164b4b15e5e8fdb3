/*
 * Maps a conference room to and from its JSON keys and orders rooms by number. The field table
 * ties each key to a member, so a key or member renamed on one side has to be changed here too.
 */
#include "models/ConferenceConfig.h"

namespace halix::models {

using namespace json;

const Fields<ConferenceConfig>& ConferenceConfig::jsonFields()
{
    using C = ConferenceConfig;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The defaults -1 and 10 repeat the member initialisers in the header; change
    // both together.
    static const Fields<C> f{
        carried(defaulted("conferenceChannel", &C::conferenceChannel, qint64(-1))),
        defaulted("maxCall", &C::maxCall, qint64(10)),
        optional("videoMode", &C::videoMode),
        optional("sound_join", &C::soundJoin),
        optional("sound_leave", &C::soundLeave),
        optional("sound_has_joined", &C::soundHasJoined),
        optional("sound_has_left", &C::soundHasLeft),
        optional("sound_kicked", &C::soundKicked),
        optional("sound_muted", &C::soundMuted),
        optional("sound_unmuted", &C::soundUnmuted),
        optional("sound_only_person", &C::soundOnlyPerson),
        optional("sound_only_one", &C::soundOnlyOne),
        optional("sound_there_are", &C::soundThereAre),
        optional("sound_other_in_party", &C::soundOtherInParty),
        optional("sound_place_into_conference", &C::soundPlaceIntoConference),
        optional("sound_wait_for_leader", &C::soundWaitForLeader),
        optional("sound_leader_has_left", &C::soundLeaderHasLeft),
        optional("sound_get_pin", &C::soundGetPin),
        optional("sound_invalid_pin", &C::soundInvalidPin),
        optional("sound_locked", &C::soundLocked),
        optional("sound_locked_now", &C::soundLockedNow),
        optional("sound_unlocked_now", &C::soundUnlockedNow),
        optional("sound_error_menu", &C::soundErrorMenu),
        optional("sound_participants_muted", &C::soundParticipantsMuted),
        optional("sound_participants_unmuted", &C::soundParticipantsUnmuted),
    };
    return f;
}

// Compares instead of subtracting, which could overflow: 3 against 10 gives -1. Rooms with equal
// numbers give 0 even when their other settings differ.
int ConferenceConfig::compareTo(const ConferenceConfig& other) const
{
    return conferenceChannel < other.conferenceChannel ? -1 : conferenceChannel > other.conferenceChannel ? 1 : 0;
}

} // namespace halix::models
