#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace halix::models {

// A group of users of the site.
struct Group
{
    QString groupName;
    QString label;
    QString type;
    bool allowLocal = false;
    bool allowMobile = false;
    bool allowInternational = false;
    bool allowInternationalMobile = false;
    bool allowSurcharged = false;
    bool allowShort = false;
    QString presNum;
    bool callRecording = false;
    QString moh;
    QString email;
    QString emailPass;
    bool sendVoicemail = false;
    bool deleteVoicemail = false;
    bool readCallerNumber = false;
    bool readEnvelope = false;
    QStringList users;
    QStringList pickup;

    static const json::Fields<Group>& jsonFields();

    // A new group: local calls only, own number presented, voice messages sent by e-mail,
    // members may pick up the group's own calls; the voicemail password is `emailPass`
    // (PasswordUtils::defaultGroupVoicemailCode() for a group made by the console).
    static Group Empty(const QString& groupName, const QString& label, const QString& emailPass);

    // By `groupName`, character by character ("Group10" before "Group2").
    int compareTo(const Group& other) const;

    bool operator==(const Group&) const = default;
};

struct Groups
{
    QList<Group> allGroups;

    static const json::Fields<Groups>& jsonFields();
    bool operator==(const Groups&) const = default;
};

} // namespace halix::models
