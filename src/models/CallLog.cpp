/*
 * Ties a call record to its JSON keys, grades the quality of the call, orders records and parses
 * their dates. `getAlertLevel` reduces loss, jitter and round trip figures to a level from 0 to 2,
 * which `getColor` and `getLabel` turn into something to show. Lists come either from a parsed
 * JSON array, through the field list, or from raw bytes, through `CallLogReader`.
 */
#include "models/CallLog.h"

#include "constants/Theme.h"
#include "models/CallLogReader.h"

namespace halix::models {

using namespace json;

const Fields<CallLog>& CallLog::jsonFields()
{
    using C = CallLog;
    // The quality figures default to 0, so a call that lacks them raises no flag and gets level 0.
    static const Fields<C> f{
        required("datetime_call", &C::callDate),
        optional("datetime_answer", &C::answerDate),
        optional("phonehangup", &C::hangupDate),
        required("callerid", &C::callerID),
        optional("callername", &C::callerName),
        required("destid", &C::destinationID),
        optional("destname", &C::destinationName),
        optional("status", &C::status),
        required("duration", &C::callDuration),
        required("billsec", &C::billDuration),
        defaulted("rxcount", &C::rxCount, 0.0),
        defaulted("lostpacket", &C::lostPacket, 0.0),
        defaulted("rxjitter", &C::rxJitter, 0.0),
        defaulted("txcount", &C::txCount, 0.0),
        defaulted("rlp", &C::rlp, 0.0),
        defaulted("txjitter", &C::txJitter, 0.0),
        defaulted("maxrtt", &C::maxRtt, 0.0),
        optional("sip_ip", &C::sipIp),
        optional("sip_from", &C::sipFrom),
        optional("sip_to", &C::sipTo),
        optional("sip_trunk", &C::sipTrunk),
    };
    return f;
}

CallLog CallLog::fromJson(const Json& object)
{
    return read<CallLog>(object);
}

Json CallLog::toJson() const
{
    return write(*this);
}

namespace {

enum class Flag { none, medium, bad };

// Received or sent loss: only a share above 1 % and below 101 % counts.
Flag lossFlag(double lost, double count)
{
    // Without a packet count there is no share to compute, and the division below would be by
    // zero.
    if (!(count > 0))
        return Flag::none;
    const double p = lost * 100 / count;
    if (!(p > 1 && p < 101))
        return Flag::none;
    // 2 lost out of 100 is 2 %, medium; 5 out of 100 is bad. Exactly 3 % is still medium.
    return p > 3 ? Flag::bad : Flag::medium;
}

// The bad limit is tested first because a bad value also exceeds the medium one. A value equal to
// a limit stays in the lower grade.
Flag rangeFlag(double value, double medium, double bad)
{
    if (value > bad)
        return Flag::bad;
    if (value > medium)
        return Flag::medium;
    return Flag::none;
}

} // namespace

int CallLog::getAlertLevel() const
{
    // The factor 1000 brings the figures to the scale of the limits: a jitter of 0.025 becomes 25,
    // above 20 and so medium, and a `maxRtt` of 0.45 becomes 450, above 400 and so bad.
    const Flag flags[] = {
        lossFlag(lostPacket, rxCount),      lossFlag(rlp, txCount),
        rangeFlag(txJitter * 1000, 20, 35), rangeFlag(rxJitter * 1000, 20, 35),
        rangeFlag(maxRtt * 1000, 150, 400),
    };
    bool medium = false;
    for (const Flag flag : flags) {
        // One bad flag settles the level at once; a medium one is only remembered, since a bad one
        // may still follow.
        if (flag == Flag::bad)
            return 2;
        medium = medium || flag == Flag::medium;
    }
    return medium ? 1 : 0;
}

QColor CallLog::getColor(int level)
{
    switch (level) {
    case 0:
        return QColor::fromRgba(kColorSuccess);
    case 1:
        return kWarningColor;
    case 2:
        return QColor::fromRgba(kColorError);
    // `getAlertLevel` never returns such a level; a caller passes one to show that there is no
    // data. `getLabel` has the same cases, and the two must stay in step.
    default:
        return QColor::fromRgba(kColorDarkSlate);
    }
}

QString CallLog::getLabel(int level)
{
    switch (level) {
    case 0:
        return QStringLiteral("shared.good_f");
    case 1:
        return QStringLiteral("shared.medium_f");
    case 2:
        return QStringLiteral("shared.bad_f");
    default:
        return QStringLiteral("shared.no_data");
    }
}

int CallLog::compareTo(const CallLog& other) const
{
    // `QString::compare` promises only the sign of its result, so it is reduced to -1, 0 or 1.
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    if (const int c = callDate.compare(other.callDate))
        return c;
    if (const int c = QString::compare(callerID, other.callerID))
        return sign(c);
    // A result of 0 means the same date, caller and destination, not equal records: the durations
    // may still differ.
    return sign(QString::compare(destinationID, other.destinationID));
}

QDateTime CallLog::parseDateTime(const QString& text)
{
    QString iso = text.trimmed();
    // Index 10 is just after "yyyy-MM-dd", so "yyyy-MM-dd HH:mm:ss" gets the "T" of the ISO form.
    // The size test keeps a bare date from being read past its end. Text that does not parse gives
    // an invalid QDateTime.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    return QDateTime::fromString(iso, Qt::ISODateWithMs);
}

QList<CallLog> CallLogs::fromJson(const Json& array)
{
    return readValue<QList<CallLog>>(array);
}

QList<CallLog> CallLogs::fromBytes(const QByteArray& bytes)
{
    return CallLogReader::read(bytes);
}

QList<CallLog> CallLogs::fromBytesFreed(QByteArray bytes)
{
    // The bytes are taken by value and moved on, so a caller that moves its array in keeps no hold
    // on the buffer. QByteArray shares its data, so a copy kept by the caller would keep the
    // memory in use.
    return CallLogReader::readAndFree(std::move(bytes));
}

} // namespace halix::models
