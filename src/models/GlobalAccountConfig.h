/*
 * Holds the site-wide settings as plain values, which jsonFields() ties to their JSON keys.
 */
#pragma once

#include "models/ConferenceConfig.h"
#include "models/json/Record.h"

#include <QList>
#include <QString>

namespace halix::models {

// The site-wide settings of the PBX and its conference rooms.
struct GlobalAccountConfig
{
    QString language;
    // Numbers and flags need their initialisers: without them a default-made object would hold
    // undefined values, and comparing it would be meaningless.
    qint64 maxCall = 0;
    QString moh;
    bool synchronizeContactCRM = false;
    QString musicParking;
    qint64 maxParkingTime = 0;
    QString email;
    QString voicemailPassword;
    QString voiceMailEmail;
    QString entrepriseIP;
    bool reduceToTenDigit = false;
    bool useZero = false;
    bool sendVoicemail = false;
    bool deleteVoicemail = false;
    bool readCallerNumber = false;
    bool readEnvelope = false;
    QString ringInternal;
    QString ringExternal;
    QString execBeforeOutgoingCall;
    QString execAfterOutgoingCall;
    QList<ConferenceConfig> conferences;
    QString defaultUser;
    QString pprjId;
    QString crmServer;

    static const json::Fields<GlobalAccountConfig>& jsonFields();

    // Compares member by member, conference rooms and their order included, so a new member is
    // covered without a change here.
    bool operator==(const GlobalAccountConfig&) const = default;
};

} // namespace halix::models
