/*
 * Translates users and their phone settings between the forms the records use and those the
 * program works with. Field tables cover the JSON objects, while small functions turn codes and
 * stored texts into enums, and enums into translation keys or icon names. Unknown input is handled
 * by type: key types and call strategies fall back to a default, whereas overflow and
 * displayed-info lookups return nullopt. User::compareTo orders users by internal number, using
 * the two digit helpers above it.
 */
#include "models/User.h"

namespace halix::models {

using namespace json;

// Codes without a case, such as 4, become None, so the original number cannot be recovered from
// the result.
BlfKeyType BlfKeyType::fromCode(qint64 code)
{
    switch (code) {
    case 1:
        return {BlfKeyTypeEnum::Line};
    case 2:
        return {BlfKeyTypeEnum::Internal};
    case 3:
        return {BlfKeyTypeEnum::Advanced};
    case 5:
        return {BlfKeyTypeEnum::Internal_Code};
    case 6:
        return {BlfKeyTypeEnum::Custom};
    default:
        return {BlfKeyTypeEnum::None};
    }
}

QString BlfKeyType::labelKey() const
{
    // Keeps the suffix defined should `value` match no case. The switch has no default, which lets
    // the compiler warn when a new enumerator is left out.
    const char* suffix = "none";
    switch (value) {
    case BlfKeyTypeEnum::None:
        suffix = "none";
        break;
    case BlfKeyTypeEnum::Line:
        suffix = "line";
        break;
    case BlfKeyTypeEnum::Internal:
        suffix = "internal";
        break;
    case BlfKeyTypeEnum::Advanced:
        suffix = "advanced";
        break;
    case BlfKeyTypeEnum::Internal_Code:
        suffix = "internal_code";
        break;
    case BlfKeyTypeEnum::Custom:
        suffix = "custom";
        break;
    }
    return QStringLiteral("users.blf_keys.") + QLatin1String(suffix);
}

QString BlfKeyType::iconName() const
{
    switch (value) {
    case BlfKeyTypeEnum::None:
        return QStringLiteral("delete");
    case BlfKeyTypeEnum::Line:
        return QStringLiteral("phone_idle");
    case BlfKeyTypeEnum::Internal:
        return QStringLiteral("user");
    case BlfKeyTypeEnum::Advanced:
        return QStringLiteral("cog");
    case BlfKeyTypeEnum::Internal_Code:
        return QStringLiteral("steps_number");
    case BlfKeyTypeEnum::Custom:
        return QStringLiteral("pencil");
    }
    // Reached only when `value` holds none of the enumerators above; the icon name is then empty.
    return {};
}

const Fields<BlfKey>& BlfKey::jsonFields()
{
    static const Fields<BlfKey> f{
        required("type", &BlfKey::type),
        optional("action", &BlfKey::action),
        optional("label", &BlfKey::label),
    };
    return f;
}

// callOverflowFromValue reads these texts back, so a change here alters both directions. They
// differ from the enumerator names in places: MobilePhone is "mobile" and TestAll is
// "test_all_modules".
QString callOverflowValue(CallOverflow overflow)
{
    switch (overflow) {
    case CallOverflow::VoiceMail:
        return QStringLiteral("VoiceMail");
    case CallOverflow::HangUp:
        return QStringLiteral("HangUp");
    case CallOverflow::MobilePhone:
        return QStringLiteral("mobile");
    case CallOverflow::SecondaryPhone:
        return QStringLiteral("second");
    case CallOverflow::TestAll:
        return QStringLiteral("test_all_modules");
    }
    return {};
}

QString callOverflowLabelKey(CallOverflow overflow)
{
    switch (overflow) {
    case CallOverflow::VoiceMail:
        return QStringLiteral("users.voicemail");
    case CallOverflow::HangUp:
        return QStringLiteral("shared.hangup");
    case CallOverflow::MobilePhone:
        return QStringLiteral("users.mobile_phone");
    case CallOverflow::SecondaryPhone:
        return QStringLiteral("users.secondary_phone");
    case CallOverflow::TestAll:
        return QStringLiteral("users.test_all_modules");
    }
    return {};
}

// Tries each enumerator through callOverflowValue, so the two directions cannot disagree. The list
// is written by hand: an enumerator left out of it would never be found. The match is exact, so
// "hangup" gives nullopt.
std::optional<CallOverflow> callOverflowFromValue(const QString& value)
{
    for (auto o : {CallOverflow::VoiceMail, CallOverflow::HangUp, CallOverflow::MobilePhone,
                   CallOverflow::SecondaryPhone, CallOverflow::TestAll})
        if (callOverflowValue(o) == value)
            return o;
    return std::nullopt;
}

// Codes other than 1 become RingAll, which callStrategyCode writes as 0: a code of 7 comes back as
// 0 after a round trip.
CallStrategy callStrategyFromCode(qint64 code)
{
    return code == 1 ? CallStrategy::FreePhoneOnly : CallStrategy::RingAll;
}

qint64 callStrategyCode(CallStrategy strategy)
{
    return strategy == CallStrategy::FreePhoneOnly ? 1 : 0;
}

QString callStrategyLabelKey(CallStrategy strategy)
{
    return strategy == CallStrategy::FreePhoneOnly ? QStringLiteral("users.free_phone_only")
                                                   : QStringLiteral("users.ring_all");
}

std::optional<DisplayedInfo> displayedInfoFromCode(qint64 code)
{
    // The range test must precede the cast, which checks nothing itself: 0 and 5 give nullopt. It
    // has to be widened if a code is added.
    if (code >= 1 && code <= 4)
        return static_cast<DisplayedInfo>(code);
    return std::nullopt;
}

QString displayedInfoLabelKey(DisplayedInfo info)
{
    switch (info) {
    case DisplayedInfo::Custom:
        return QStringLiteral("shared.custom");
    case DisplayedInfo::Username:
        return QStringLiteral("shared.username");
    case DisplayedInfo::InternalNumber:
        return QStringLiteral("users.internal_number");
    case DisplayedInfo::OutgoingSDANumber:
        return QStringLiteral("users.sda_out");
    }
    return {};
}

const Fields<User>& User::jsonFields()
{
    // Keys are matched as spelled here, "noAsnswer" included, and several differ from their
    // member, such as "blfkey" for blfKeys. Respelling a key would no longer match records that
    // use the present one.
    static const Fields<User> f{
        required("userName", &User::username),
        carried(required("logo", &User::logo)),
        required("name", &User::name),
        required("firstName", &User::firstname),
        required("email", &User::email),
        required("mobile", &User::mobile),
        required("second", &User::second),
        required("userLogin", &User::userLogin),
        secret(required("userPass", &User::userPassword)),
        required("userCIDName", &User::userCIDName),
        required("language", &User::language),
        required("internalNum", &User::internalNum),
        carried(optional("lastInternalNum", &User::lastInternalNum)),
        required("sdaIn", &User::sdaIn),
        required("sdaOut", &User::sdaOut),
        required("ringTime", &User::ringTime),
        required("noAsnswer", &User::noAnswer),
        secret(required("passVoicemail", &User::voicemailPswd)),
        required("maxCall", &User::maxCall),
        required("telRes", &User::telRes),
        required("blfkey", &User::blfKeys),
        required("chanspy", &User::chanSpy),
        required("voiceMailUna", &User::voicemailUna),
        required("voiceMailBusy", &User::voicemailBusy),
        required("type", &User::type),
        required("forceDialPlan", &User::forceDialplan),
        required("viewRealName", &User::viewRealName),
        required("ringOnlyFree", &User::ringOnlyFree),
        required("insee", &User::insee),
        carried(required("fennixId", &User::fennixId)),
    };
    return f;
}

namespace {

// Accepts ASCII digits only, so a sign, a space or a digit of another script makes the text
// non-decimal. Empty text is refused, which compareDecimal relies on.
bool isDecimal(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Compares two digit strings by value, whatever their length.
int compareDecimal(QStringView a, QStringView b)
{
    auto strip = [](QStringView s) {
        qsizetype i = 0;
        // Stops before the last character, so "000" becomes "0" rather than an empty text.
        while (i < s.size() - 1 && s[i] == QLatin1Char('0'))
            ++i;
        return s.mid(i);
    };
    a = strip(a);
    b = strip(b);
    // Without leading zeros, the longer string is the larger number: "0100" becomes "100" and
    // beats "99". At equal length, character order is numeric order. Nothing is converted to an
    // integer, so long numbers cannot overflow.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b, Qt::CaseSensitive);
}

} // namespace

// Numbers come first, by value, then other texts, by character: "9", "10", "abc". A result of 0
// does not mean equal records, since "007" and "7" compare as the same number.
int User::compareTo(const User& other) const
{
    const bool mine = isDecimal(internalNum);
    const bool theirs = isDecimal(other.internalNum);
    if (mine && theirs)
        return compareDecimal(internalNum, other.internalNum);
    // Keeping the two kinds apart gives one consistent order for sorting; comparing mixed pairs as
    // text could contradict the numeric order.
    if (mine != theirs)
        return mine ? -1 : 1;
    return QString::compare(internalNum, other.internalNum, Qt::CaseSensitive);
}

QString User::toString() const
{
    // The space is added even when a part is empty, so a user with no firstname gets a trailing
    // space.
    return name + QLatin1Char(' ') + firstname;
}

const Fields<Users>& Users::jsonFields()
{
    // The list is required, unlike the one in SDAList, which has an empty default.
    static const Fields<Users> f{required("AllUsers", &Users::allUsers)};
    return f;
}

} // namespace halix::models
