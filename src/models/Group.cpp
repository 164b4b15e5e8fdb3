/*
 * Binds the JSON keys of a group and of the group list to their members, makes new groups with
 * their starting settings, and orders groups by name.
 */
#include "models/Group.h"

namespace halix::models {

using namespace json;

// A new member must be added to this table to be tied to a key; the "sendVoiceMail" and
// "deleteVoiceMail" keys differ in case from their members.
const Fields<Group>& Group::jsonFields()
{
    static const Fields<Group> f{
        required("groupName", &Group::groupName),
        required("label", &Group::label),
        required("type", &Group::type),
        required("allowLocal", &Group::allowLocal),
        required("allowMobile", &Group::allowMobile),
        required("allowInternational", &Group::allowInternational),
        required("allowInternationalMobile", &Group::allowInternationalMobile),
        required("allowSurcharged", &Group::allowSurcharged),
        required("allowShort", &Group::allowShort),
        required("presNum", &Group::presNum),
        carried(required("callRecording", &Group::callRecording)),
        required("moh", &Group::moh),
        required("email", &Group::email),
        secret(required("emailPass", &Group::emailPass)),
        required("sendVoiceMail", &Group::sendVoicemail),
        required("deleteVoiceMail", &Group::deleteVoicemail),
        required("readCallerNumber", &Group::readCallerNumber),
        required("readEnvelope", &Group::readEnvelope),
        required("users", &Group::users),
        required("pickup", &Group::pickup),
    };
    return f;
}

Group Group::Empty(const QString& groupName, const QString& label, const QString& emailPass)
{
    // Members not set below keep their defaults: the other call permissions stay off, and the
    // users, type, music and e-mail address stay empty.
    Group g;
    g.groupName = groupName;
    g.label = label;
    g.allowLocal = true;
    g.presNum = QStringLiteral("MyNumber");
    g.emailPass = emailPass;
    g.sendVoicemail = true;
    // Holds the group's name as a copy, so renaming the group later leaves the old name in this
    // list.
    g.pickup = QStringList{groupName};
    return g;
}

int Group::compareTo(const Group& other) const
{
    // Zero means the same name, even if the groups differ elsewhere.
    return QString::compare(groupName, other.groupName, Qt::CaseSensitive);
}

const Fields<Groups>& Groups::jsonFields()
{
    static const Fields<Groups> f{required("allGroups", &Groups::allGroups)};
    return f;
}

} // namespace halix::models
