#include "models/Group.h"

#include "utils/Console.h"
#include "utils/PasswordUtils.h"

namespace halix::models {

using namespace json;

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
        required("emailPass", &Group::emailPass),
        required("sendVoiceMail", &Group::sendVoicemail),
        required("deleteVoiceMail", &Group::deleteVoicemail),
        required("readCallerNumber", &Group::readCallerNumber),
        required("readEnvelope", &Group::readEnvelope),
        required("users", &Group::users),
        required("pickup", &Group::pickup),
    };
    return f;
}

namespace {

bool isFourDigits(const QString& s)
{
    if (s.size() != 4)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString Group::defaultVoicemailPassword()
{
    static const char* const kSetting = "HALIX_GROUP_VOICEMAIL_CODE";
    const QString configured = qEnvironmentVariable(kSetting);
    if (!configured.isEmpty()) {
        if (isFourDigits(configured))
            return configured;
        Console::write(QStringLiteral("HALIX_GROUP_VOICEMAIL_CODE ignoré : quatre chiffres attendus"));
    }
    return PasswordUtils::generatePassword(4, true);
}

Group Group::Empty(const QString& groupName, const QString& label)
{
    Group g;
    g.groupName = groupName;
    g.label = label;
    g.allowLocal = true;
    g.presNum = QStringLiteral("MyNumber");
    g.emailPass = defaultVoicemailPassword();
    g.sendVoicemail = true;
    g.pickup = QStringList{groupName};
    return g;
}

int Group::compareTo(const Group& other) const
{
    return QString::compare(groupName, other.groupName, Qt::CaseSensitive);
}

const Fields<Groups>& Groups::jsonFields()
{
    static const Fields<Groups> f{required("allGroups", &Groups::allGroups)};
    return f;
}

} // namespace halix::models
