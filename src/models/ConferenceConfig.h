/*
 * Holds the settings of one conference room as plain values, with a field table for JSON and a
 * comparison for sorting.
 */
#pragma once

#include "models/json/Record.h"

#include <QString>

#include <optional>

namespace halix::models {

// One conference room of the site.
struct ConferenceConfig
{
    // Starts at the same value that jsonFields passes as the default for this key.
    qint64 conferenceChannel = -1;
    qint64 maxCall = 10;
    // Optional, here and in the sounds below, so that an absent value stays distinct from an empty
    // text.
    std::optional<QString> videoMode;
    std::optional<QString> soundJoin;
    std::optional<QString> soundLeave;
    std::optional<QString> soundHasJoined;
    std::optional<QString> soundHasLeft;
    std::optional<QString> soundKicked;
    std::optional<QString> soundMuted;
    std::optional<QString> soundUnmuted;
    std::optional<QString> soundOnlyPerson;
    std::optional<QString> soundOnlyOne;
    std::optional<QString> soundThereAre;
    std::optional<QString> soundOtherInParty;
    std::optional<QString> soundPlaceIntoConference;
    std::optional<QString> soundWaitForLeader;
    std::optional<QString> soundLeaderHasLeft;
    std::optional<QString> soundGetPin;
    std::optional<QString> soundInvalidPin;
    std::optional<QString> soundLocked;
    std::optional<QString> soundLockedNow;
    std::optional<QString> soundUnlockedNow;
    std::optional<QString> soundErrorMenu;
    std::optional<QString> soundParticipantsMuted;
    std::optional<QString> soundParticipantsUnmuted;

    static const json::Fields<ConferenceConfig>& jsonFields();

    // By room number.
    int compareTo(const ConferenceConfig& other) const;

    // Compares every member, so two rooms can be unequal although compareTo gives 0.
    bool operator==(const ConferenceConfig&) const = default;
};

} // namespace halix::models
