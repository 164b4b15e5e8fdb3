#pragma once

#include "models/CallLog.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace halix {

// The columns of the call log table, in order.
enum class CallLogColumn {
    quality,
    date,
    time,
    pickedUp,
    hungUp,
    source,
    destination,
    callDuration,
    billDuration,
    status,
};

// What the call log table shows of one call, computed once per list: the cell texts and
// the sort values (the date as a value, the durations in seconds).
struct CallLogRow
{
    int level = 0;
    qint64 dateValue = 0;   // the local date and time as one ordered number; a date that does not read sorts first
    QString dateText;       // "DD/MM/YYYY"
    QString dateSearchText; // "DD/MM/YYYY - HH:MM:SS"
    QString timeText;
    QString pickedUpText;
    QString hungUpText;
    QString sourceText;
    QString destinationText;
    QString durationText;
    QString billText;
    QString statusText;
    qint64 callDuration = 0;
    qint64 billDuration = 0;

    static CallLogRow of(const models::CallLog& log);
    static QList<CallLogRow> of(const QList<models::CallLog>& logs);

    // "Anonymous" (translated) for the number "0", else "name <number>".
    static QString partyText(const std::optional<QString>& name, const QString& number);
    // The same with the translation of "shared.anonymous" given.
    static QString partyText(const std::optional<QString>& name, const QString& number, const QString& anonymous);

    // One value or text of a call, computed alone (a table asks for them one column at a time).
    // `dateValue` of the call date.
    static qint64 dateValueOf(const QString& dateTime);
    // "DD/MM/YYYY", and "DD/MM/YYYY - HH:MM:SS"; empty when the date does not read.
    static QString dateTextOf(const QString& dateTime);
    static QString dateSearchTextOf(const QString& dateTime);
    // "HH:MM:SS"; empty when missing or when it does not read.
    static QString timeTextOf(const std::optional<QString>& dateTime);

    // The search value of a text column (the date column searches "DD/MM/YYYY - HH:MM:SS").
    const QString& text(CallLogColumn column) const;
    // The sort value of a column.
    QVariant sortValue(CallLogColumn column) const;
    // Whether `needle` occurs, without regard to case, in one of the text columns.
    bool matches(const QString& needle) const;
    // Orders two rows by a column, ascending.
    static bool lessThan(const CallLogRow& a, const CallLogRow& b, CallLogColumn column);
};

} // namespace halix
