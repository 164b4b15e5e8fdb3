#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace halix::models {

// Kinds of supervision key, with the code stored in `BlfKey::type`.
enum class BlfKeyTypeEnum : int {
    None = 0,
    Line = 1,
    Internal = 2,
    Advanced = 3,
    Internal_Code = 5,
    Custom = 6,
};

// The presentation of a key kind.
struct BlfKeyType
{
    BlfKeyTypeEnum value = BlfKeyTypeEnum::None;

    // Codes 1, 2, 3, 5 and 6 give their kinds; every other code (4 included) gives None.
    static BlfKeyType fromCode(qint64 code);

    // Translation key of the label ("users.blf_keys.internal_code").
    QString labelKey() const;
    // Name of the icon ("phone_idle").
    QString iconName() const;

    bool operator==(const BlfKeyType&) const = default;
};

// One supervision key of a user.
struct BlfKey
{
    qint64 type = 0;
    std::optional<QString> action;
    std::optional<QString> label;

    static const json::Fields<BlfKey>& jsonFields();

    // The kind the stored code shows as; the code itself is kept as read.
    BlfKeyType keyType() const { return BlfKeyType::fromCode(type); }

    bool operator==(const BlfKey&) const = default;
};

// The fixed values of `User::noAnswer`; any other value names a dialplan.
enum class CallOverflow { VoiceMail, HangUp, MobilePhone, SecondaryPhone, TestAll };

QString callOverflowValue(CallOverflow overflow);
QString callOverflowLabelKey(CallOverflow overflow);
std::optional<CallOverflow> callOverflowFromValue(const QString& value);

// The meaning of `User::ringOnlyFree`.
enum class CallStrategy { RingAll = 0, FreePhoneOnly = 1 };

// 1 gives FreePhoneOnly, every other code RingAll.
CallStrategy callStrategyFromCode(qint64 code);
qint64 callStrategyCode(CallStrategy strategy);
QString callStrategyLabelKey(CallStrategy strategy);

// The meaning of `User::viewRealName`: the caller name that the user's calls present.
enum class DisplayedInfo { Custom = 1, Username = 2, InternalNumber = 3, OutgoingSDANumber = 4 };

// Codes 1 to 4 give their members; any other code matches none.
std::optional<DisplayedInfo> displayedInfoFromCode(qint64 code);
QString displayedInfoLabelKey(DisplayedInfo info);

// One person of the site with an internal number.
struct User
{
    QString username;
    QString logo;
    QString name;
    QString firstname;
    QString email;
    QString mobile;
    QString second;
    QString userLogin;
    QString userPassword;
    QString userCIDName;
    QString language;
    QString internalNum;
    std::optional<QString> lastInternalNum;
    QString sdaIn;
    QString sdaOut;
    QString ringTime;
    QString noAnswer;
    QString voicemailPswd;
    qint64 maxCall = 0;
    QStringList telRes;
    QList<BlfKey> blfKeys;
    QStringList chanSpy;
    QString voicemailUna;
    QString voicemailBusy;
    qint64 type = 0;
    QString forceDialplan;
    qint64 viewRealName = 0;
    qint64 ringOnlyFree = 0;
    QString insee;
    QString fennixId;

    static const json::Fields<User>& jsonFields();

    // By the integer value of `internalNum` (010 equals 10); numbers that are not plain
    // decimal digits come after all others, in text order.
    int compareTo(const User& other) const;
    // "name firstname".
    QString toString() const;

    bool operator==(const User&) const = default;
};

struct Users
{
    QList<User> allUsers;

    static const json::Fields<Users>& jsonFields();
    bool operator==(const Users&) const = default;
};

} // namespace halix::models
