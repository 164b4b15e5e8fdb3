/*
 * Turns a call into a row of ready cell texts and sort values, so that showing, searching and
 * sorting a table read stored fields and parse no dates again. The list form of `of` builds one
 * row per call through the single form, which reads the call date once and derives its number and
 * texts from it. `text`, `sortValue`, `matches` and `lessThan` then work on the filled row and
 * change nothing in it.
 */
#include "utils/CallLogRow.h"

#include "i18n/Translation.h"
#include "utils/DateTimeUtils.h"

#include <limits>

namespace halix {

using models::CallLog;

namespace {

// A missing, empty or unreadable date-time all give an empty text, so the cell stays blank.
QString timeOf(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    const QDateTime dateTime = CallLog::parseDateTime(*text);
    return dateTime.isValid() ? DateTimeUtils::dateTimeToString(dateTime, false, true) : QString();
}

// `text` returns a reference, so its empty answer has to be an object that outlives the call; a
// temporary would leave the reference dangling.
const QString kEmpty;

} // namespace

QString CallLogRow::partyText(const std::optional<QString>& name, const QString& number)
{
    // The number "0" wins over the name, which is then dropped.
    if (number == QLatin1String("0"))
        return getTranslation(QStringLiteral("shared.anonymous"));
    // A missing name leaves the leading space: number "201" alone gives " <201>", with the name
    // "Ann" it gives "Ann <201>".
    return name.value_or(QString()) + QStringLiteral(" <") + number + QLatin1Char('>');
}

CallLogRow CallLogRow::of(const CallLog& log)
{
    CallLogRow row;
    row.level = log.getAlertLevel();
    const QDateTime date = CallLog::parseDateTime(log.callDate);
    if (date.isValid()) {
        row.dateValue = date.toMSecsSinceEpoch();
        row.dateText = DateTimeUtils::dateTimeToString(date, true, false);
        row.timeText = DateTimeUtils::dateTimeToString(date, false, true);
        row.dateSearchText = row.dateText + QStringLiteral(" - ") + row.timeText;
    } else {
        // The smallest number puts an unreadable date before every readable one in ascending
        // order; its date and time texts stay empty.
        row.dateValue = std::numeric_limits<qint64>::min();
    }
    row.pickedUpText = timeOf(log.answerDate);
    row.hungUpText = timeOf(log.hangupDate);
    row.sourceText = partyText(log.callerName, log.callerID);
    row.destinationText = partyText(log.destinationName, log.destinationID);
    row.callDuration = log.callDuration;
    row.billDuration = log.billDuration;
    row.durationText = DateTimeUtils::secondsToTimeString(log.callDuration);
    row.billText = DateTimeUtils::secondsToTimeString(log.billDuration);
    row.statusText = log.status.value_or(QString());
    return row;
}

QList<CallLogRow> CallLogRow::of(const QList<CallLog>& logs)
{
    QList<CallLogRow> rows;
    // Room for the whole list is taken at once, so appending does not regrow it.
    rows.reserve(logs.size());
    for (const CallLog& log : logs)
        rows.append(of(log));
    return rows;
}

const QString& CallLogRow::text(CallLogColumn column) const
{
    switch (column) {
    case CallLogColumn::quality:
        return kEmpty;
    case CallLogColumn::date:
        return dateSearchText;
    case CallLogColumn::time:
        return timeText;
    case CallLogColumn::pickedUp:
        return pickedUpText;
    case CallLogColumn::hungUp:
        return hungUpText;
    case CallLogColumn::source:
        return sourceText;
    case CallLogColumn::destination:
        return destinationText;
    case CallLogColumn::callDuration:
        return durationText;
    case CallLogColumn::billDuration:
        return billText;
    case CallLogColumn::status:
        return statusText;
    }
    return kEmpty;
}

// The date and the durations sort as numbers, because their texts would not order properly: as
// text, "02/01/2025" comes before "03/01/2024". Keep the cases in step with `lessThan`, which
// orders by the same fields.
QVariant CallLogRow::sortValue(CallLogColumn column) const
{
    switch (column) {
    case CallLogColumn::quality:
        return level;
    case CallLogColumn::date:
        return dateValue;
    case CallLogColumn::callDuration:
        return callDuration;
    case CallLogColumn::billDuration:
        return billDuration;
    default:
        return text(column);
    }
}

bool CallLogRow::matches(const QString& needle) const
{
    if (needle.isEmpty())
        return true;
    // Pointers spare a copy of each string. `dateText` is not listed because `dateSearchText`
    // contains it. Each text is searched alone, so a needle spanning two columns finds nothing.
    for (const QString* text : {&dateSearchText, &timeText, &pickedUpText, &hungUpText, &sourceText,
                                &destinationText, &durationText, &billText, &statusText})
        if (text->contains(needle, Qt::CaseInsensitive))
            return true;
    return false;
}

bool CallLogRow::lessThan(const CallLogRow& a, const CallLogRow& b, CallLogColumn column)
{
    switch (column) {
    case CallLogColumn::quality:
        return a.level < b.level;
    case CallLogColumn::date:
        return a.dateValue < b.dateValue;
    case CallLogColumn::callDuration:
        return a.callDuration < b.callDuration;
    case CallLogColumn::billDuration:
        return a.billDuration < b.billDuration;
    default:
        // Equal texts give false both ways, as a sort's comparison requires. The comparison is
        // case-sensitive, unlike `matches`.
        return QString::compare(a.text(column), b.text(column)) < 0;
    }
}

} // namespace halix
