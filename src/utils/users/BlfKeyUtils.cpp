/*
 * Builds supervision keys, lists the actions they can take and finds the label of a stored code.
 * The choice methods and the label methods mirror each other: a code offered by advancedChoices is
 * resolved by advancedLabel, and one from internalCodeChoices by internalCodeLabel. A source added
 * to one side therefore needs its counterpart on the other. All of them read function codes
 * through functionCode, and nothing is kept between calls.
 */
#include "utils/users/BlfKeyUtils.h"

#include "i18n/Translation.h"

namespace halix {

using namespace models;

namespace {

// These names are looked up exactly as written in the document's function keys, so a changed
// spelling, even in "personnalVM", makes the lookup miss.
const QString kFirmVM = QStringLiteral("firmVM");
const QString kPersonalVM = QStringLiteral("personnalVM");
const QString kEchoTest = QStringLiteral("echoTest");
const QString kClock = QStringLiteral("clock");
const QString kChanTrf = QStringLiteral("chanTrf");
// advancedChoices puts this prefix before the group name and advancedLabel strips it again, so
// both must use the same one.
const QString kGroupPrefix = QStringLiteral("EGRP");

QString dialplanLabel(const AccountConfig& document, const QString& name)
{
    for (const Dialplan& dialplan : document.dialplans.allDialPlans)
        if (dialplan.name == name)
            return dialplan.label;
    return name; // a dialplan that is gone shows the stored name
}

QString groupVoicemailText(const Group& group)
{
    return group.label + QStringLiteral(" - ") + getTranslation(QStringLiteral("users.voicemail"));
}

} // namespace

QString BlfKeyUtils::userText(const User& user)
{
    return user.name + QLatin1Char(' ') + user.firstname;
}

std::optional<QString> BlfKeyUtils::functionCode(const AccountConfig& document, const QString& key)
{
    return document.functionKeys.value(key);
}

BlfKey BlfKeyUtils::withKind(BlfKeyTypeEnum kind, const QList<User>& users, const AccountConfig& document)
{
    BlfKey key;
    key.type = static_cast<qint64>(kind);
    // Kinds without a preset below keep these empty texts, as does Internal when there are no
    // users.
    key.action = QString();
    key.label = QString();
    switch (kind) {
    case BlfKeyTypeEnum::Internal:
        if (!users.isEmpty()) {
            // The action holds the username, while the label holds the readable name.
            key.action = users.first().username;
            key.label = userText(users.first());
        }
        break;
    case BlfKeyTypeEnum::Advanced:
        // A missing function code leaves the action empty, yet the label is still set.
        key.action = functionCode(document, kFirmVM).value_or(QString());
        key.label = getTranslation(QStringLiteral("internal_codes.company_voicemail"));
        break;
    case BlfKeyTypeEnum::Internal_Code:
        key.action = functionCode(document, kPersonalVM).value_or(QString());
        key.label = getTranslation(QStringLiteral("internal_codes.personal_voicemail"));
        break;
    default:
        break;
    }
    return key;
}

QList<BlfActionChoice> BlfKeyUtils::advancedChoices(const AccountConfig& document, const QList<InternalCode>& dayNight)
{
    QList<BlfActionChoice> choices;
    // An absent code adds no entry, so the list can start directly with the groups.
    if (const auto code = functionCode(document, kFirmVM))
        choices.append({*code, getTranslation(QStringLiteral("internal_codes.company_voicemail")),
                        QStringLiteral("tape_cassette_record")});
    for (const Group& group : document.groups.allGroups)
        choices.append(
            {kGroupPrefix + group.groupName, groupVoicemailText(group), QStringLiteral("user_multiple_group")});
    // The entry's `dialplan` is shown as it stands here, without the lookup through dialplanLabel
    // that internalCodeChoices makes.
    for (const InternalCode& code : dayNight)
        choices.append({code.code, code.dialplan, QStringLiteral("warning_crescent_moon")});
    if (const auto code = functionCode(document, kChanTrf))
        choices.append({*code, getTranslation(QStringLiteral("internal_codes.call_pickup")), QStringLiteral("phone")});
    return choices;
}

QList<BlfActionChoice> BlfKeyUtils::internalCodeChoices(const AccountConfig& document)
{
    QList<BlfActionChoice> choices;
    // Codes that run no dialplan are left out, as there would be no dialplan label to show.
    for (const InternalCode& code : document.internalCodes.allCodes)
        if (!code.dialplan.isEmpty())
            choices.append({code.code, dialplanLabel(document, code.dialplan), QStringLiteral("hierarchy")});
    // Each row pairs a function key with its translation key and icon; the order of the rows is
    // the order of the choices.
    const QList<std::pair<QString, std::pair<QString, QString>>> functions = {
        {kFirmVM, {QStringLiteral("internal_codes.company_voicemail"), QStringLiteral("tape_cassette_record")}},
        {kPersonalVM, {QStringLiteral("internal_codes.personal_voicemail"), QStringLiteral("tape_cassette_record")}},
        {kEchoTest, {QStringLiteral("internal_codes.echo_test"), QStringLiteral("volume_level_high")}},
        {kClock, {QStringLiteral("internal_codes.clock"), QStringLiteral("circle_clock")}},
    };
    for (const auto& [name, look] : functions)
        if (const auto code = functionCode(document, name))
            choices.append({*code, getTranslation(look.first), look.second});
    return choices;
}

QString BlfKeyUtils::advancedLabel(const QString& code, const AccountConfig& document,
                                   const QList<InternalCode>& dayNight)
{
    // functionCode returns an optional, and an empty optional equals no string, so a missing
    // function never matches, even for an empty `code`.
    if (code == functionCode(document, kFirmVM))
        return getTranslation(QStringLiteral("internal_codes.company_voicemail"));
    if (code == functionCode(document, kChanTrf))
        return getTranslation(QStringLiteral("internal_codes.call_pickup"));
    if (code.startsWith(kGroupPrefix)) {
        // "EGRPsales" gives "sales", which is compared with groupName and not with the displayed
        // label.
        const QString name = code.mid(kGroupPrefix.size());
        for (const Group& group : document.groups.allGroups)
            if (group.groupName == name)
                return groupVoicemailText(group);
        // A group that no longer exists still gets the voicemail text, with nothing before the
        // dash. Returning here also means a code with this prefix is never searched among the
        // day/night codes.
        return QStringLiteral(" - ") + getTranslation(QStringLiteral("users.voicemail"));
    }
    for (const InternalCode& entry : dayNight)
        if (entry.code == code)
            return entry.dialplan;
    return QString();
}

QString BlfKeyUtils::internalCodeLabel(const QString& code, const AccountConfig& document)
{
    // These are the four functions of internalCodeChoices, and the two lists have to stay in step.
    // Functions are tested before the internal codes, so a code present in both gets the
    // function's label.
    const QList<std::pair<QString, QString>> functions = {
        {kFirmVM, QStringLiteral("internal_codes.company_voicemail")},
        {kPersonalVM, QStringLiteral("internal_codes.personal_voicemail")},
        {kEchoTest, QStringLiteral("internal_codes.echo_test")},
        {kClock, QStringLiteral("internal_codes.clock")},
    };
    for (const auto& [name, labelKey] : functions)
        if (code == functionCode(document, name))
            return getTranslation(labelKey);
    // Entries without a dialplan are not skipped here, unlike in the choices; the first entry with
    // the code decides.
    for (const InternalCode& entry : document.internalCodes.allCodes)
        if (entry.code == code)
            return dialplanLabel(document, entry.dialplan);
    return QString();
}

} // namespace halix
