#pragma once

#include "models/DateTimeText.h"
#include "models/SharedText.h"
#include "models/json/Record.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace halix::json {

// A date-time text is a JSON string.
template <> struct Codec<models::DateTimeText>
{
    static models::DateTimeText read(const Json& v) { return Codec<QString>::read(v); }
    static Json write(const models::DateTimeText& d) { return Codec<QString>::write(d.text()); }
    static void writeText(std::string& out, const models::DateTimeText& d) { text::writeString(out, d.text()); }
};

// A shared text is a JSON string.
template <> struct Codec<models::SharedText>
{
    static models::SharedText read(const Json& v) { return Codec<QString>::read(v); }
    static Json write(const models::SharedText& t) { return Codec<QString>::write(t); }
    static void writeText(std::string& out, const models::SharedText& t) { text::writeString(out, t.view()); }
};

} // namespace halix::json

namespace halix::models {

// One call detail record of the signed-in site, as the call-log query returns it. Kept
// compact, as a query may return hundreds of thousands: texts that repeat from call to call
// share their characters, and the date-times are numbers.
struct CallLog
{
    DateTimeText callDate; // "YYYY-MM-DD HH:MM:SS" or with "T"; local time when no zone is given
    std::optional<DateTimeText> answerDate;
    std::optional<DateTimeText> hangupDate;
    SharedText callerID;
    OptionalText callerName;
    SharedText destinationID;
    OptionalText destinationName;
    OptionalText status;
    qint64 callDuration = 0; // seconds
    qint64 billDuration = 0; // seconds
    double rxCount = 0;
    double lostPacket = 0;
    double rxJitter = 0; // seconds
    double txCount = 0;
    double rlp = 0;
    double txJitter = 0; // seconds
    double maxRtt = 0;   // seconds
    OptionalText sipIp;
    OptionalText sipFrom;
    OptionalText sipTo;
    OptionalText sipTrunk;

    static const json::Fields<CallLog>& jsonFields();
    // Throws json::ReadError naming the missing or mistyped key.
    static CallLog fromJson(const json::Json& object);
    json::Json toJson() const;

    // 0 good, 1 medium, 2 bad, from the loss, jitter and delay figures.
    int getAlertLevel() const;
    static QColor getColor(int level);
    // The translation key of a level.
    static QString getLabel(int level);

    // By `callDate`, then `callerID`, then `destinationID`, as texts (character codes).
    int compareTo(const CallLog& other) const;

    // A date-time text of the server (ISO 8601, blank or "T" between date and time) as a
    // local date-time; invalid when it does not read.
    static QDateTime parseDateTime(const QString& text);

    bool operator==(const CallLog&) const = default;
};

// The reply of the call-log query: a JSON array of records, in its order.
class CallLogs
{
public:
    // Throws json::ReadError (with the element's index) when the reply is not an array of
    // readable records: one bad element fails the whole reply.
    static QList<CallLog> fromJson(const json::Json& array);
    // The same from the reply's bytes.
    static QList<CallLog> fromBytes(const QByteArray& bytes);
    // The same, freeing the bytes as they are read (see CallLogReader::readAndFree).
    static QList<CallLog> fromBytesFreed(QByteArray bytes);
};

} // namespace halix::models
