/*
 * Turns dates, clock times and durations into text, and reads a dd/MM/yyyy text back into a date.
 * Clock forms pad their numbers to two digits, while the spoken form takes its unit names from the
 * translations. The picker lists are built on the spoken form: the interval comes first, then the
 * extra values are merged into it. Nothing is kept between calls except one compiled pattern, but
 * a spoken text is fixed in the language in force when it is made.
 */
#include "utils/DateTimeUtils.h"

#include "i18n/Translation.h"

#include <QRegularExpression>

namespace halix {

namespace {
QString unitPart(qint64 count, const char* singular, const char* plural, bool shortForm)
{
    // Zero takes the singular as well: 0 and 1 use "shared.second", 2 uses "shared.seconds".
    QString key = QString::fromLatin1(count <= 1 ? singular : plural);
    // The suffix follows the choice of number, so each unit needs four translations, such as
    // shared.hour, shared.hours, shared.hour.short and shared.hours.short.
    if (shortForm)
        key += QStringLiteral(".short");
    return QString::number(count) + QLatin1Char(' ') + getTranslation(key);
}
} // namespace

QString DateTimeUtils::getTwoDigitsString(qint64 n)
{
    if (n > 9)
        return QString::number(n);
    return QStringLiteral("0") + QString::number(n);
}

QString DateTimeUtils::dateTimeToString(const QDateTime& dateTime, bool withDate, bool withTime)
{
    // Joining a list puts the separator only between two parts; with both flags off the result is
    // an empty string.
    QStringList parts;
    if (withDate) {
        const QDate date = dateTime.date();
        parts.append(getTwoDigitsString(date.day()) + QLatin1Char('/') + getTwoDigitsString(date.month()) +
                     QLatin1Char('/') + getTwoDigitsString(date.year()));
    }
    if (withTime) {
        const QTime time = dateTime.time();
        parts.append(getTwoDigitsString(time.hour()) + QLatin1Char(':') + getTwoDigitsString(time.minute()) +
                     QLatin1Char(':') + getTwoDigitsString(time.second()));
    }
    return parts.join(QStringLiteral(" - "));
}

QString DateTimeUtils::secondsToTimeString(qint64 seconds)
{
    if (seconds >= 0) {
        // Written in one buffer: long lists format many durations.
        QString out;
        out.reserve(12);
        const auto append = [&out](qint64 n) {
            if (n > 9) {
                if (n < 100) {
                    out.append(QChar(char16_t(u'0' + n / 10)));
                    out.append(QChar(char16_t(u'0' + n % 10)));
                } else {
                    // Only the hours get here, since minutes and seconds stay below 60: 360000
                    // seconds give "100:00:00".
                    out.append(QString::number(n));
                }
            } else {
                out.append(u'0');
                out.append(QChar(char16_t(u'0' + n)));
            }
        };
        // For 3725 seconds: 1 hour, then 125 / 60 = 2 minutes, then 5 seconds, which reads
        // "01:02:05".
        append(seconds / 3600);
        out.append(u':');
        append((seconds % 3600) / 60);
        out.append(u':');
        append(seconds % 60);
        return out;
    }
    return getTwoDigitsString(seconds / 3600) + QLatin1Char(':') + getTwoDigitsString((seconds % 3600) / 60) +
           QLatin1Char(':') + getTwoDigitsString(seconds % 60);
}

QString DateTimeUtils::secondsToString(qint64 seconds, bool shortForm)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    QString text;
    if (hours != 0)
        text += unitPart(hours, "shared.hour", "shared.hours", shortForm) + QLatin1Char(' ');
    if (minutes != 0)
        text += unitPart(minutes, "shared.minute", "shared.minutes", shortForm) + QLatin1Char(' ');
    // Zero seconds are written only when nothing else was, so a duration of 0 still has a text
    // while 3600 shows its hours alone.
    if (rest > 0 || (hours == 0 && minutes == 0))
        text += unitPart(rest, "shared.second", "shared.seconds", shortForm);
    return text;
}

QList<DurationEntry> DateTimeUtils::generateSecondsToStringInterval(qint64 min, qint64 max, qint64 step,
                                                                    bool withUnlimited, bool shortForm,
                                                                    const QString& unlimitedKey)
{
    QList<DurationEntry> entries;
    // A step of 0 would never move the loop below past `min`.
    if (step < 1)
        return entries;
    // `max` is included only when a step lands on it: 0 to 10 by 4 gives 0, 4 and 8. A `min` above
    // `max` gives an empty list.
    for (qint64 value = min; value <= max; value += step) {
        const QString text =
            (value == 0 && withUnlimited) ? getTranslation(unlimitedKey) : secondsToString(value, shortForm);
        entries.append({value, text, text});
    }
    return entries;
}

QList<DurationEntry> DateTimeUtils::durationPickerEntries(qint64 min, qint64 max, qint64 step, bool shortForm,
                                                          bool withUnlimited, const QString& unlimitedKey,
                                                          const QList<qint64>& extra)
{
    QList<DurationEntry> entries =
        generateSecondsToStringInterval(min, max, step, withUnlimited, shortForm, unlimitedKey);
    for (qint64 seconds : extra) {
        // `shortForm` is not passed on, so extras read in the long form even beside short interval
        // texts.
        const QString text = secondsToString(seconds);
        // The search covers extras already appended, so a value given twice in `extra` yields one
        // entry. New values go at the end: the list is not sorted again.
        auto it =
            std::find_if(entries.begin(), entries.end(), [seconds](const auto& e) { return e.seconds == seconds; });
        if (it != entries.end())
            *it = {seconds, text, text};
        else
            entries.append({seconds, text, text});
    }
    return entries;
}

std::optional<QDate> DateTimeUtils::stringToDate(const QString& text)
{
    // Requires exactly two, two and four digits, so "1/2/2024" is refused. \z is used because $
    // would also accept a line break after the year.
    static const QRegularExpression shape(QStringLiteral(R"(^\d{2}/\d{2}/\d{4}\z)"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    // The shape alone lets impossible days through: "31/02/2024" matches the pattern but is no
    // calendar date.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool DateTimeUtils::isValidDate(const QString& text)
{
    return stringToDate(text).has_value();
}

} // namespace halix
