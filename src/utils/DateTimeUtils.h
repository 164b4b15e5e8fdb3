#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace halix {

// One choice of a duration picker: a number of seconds and its text.
struct DurationEntry
{
    qint64 seconds = 0;
    QString text;
    QString searchText;
    bool operator==(const DurationEntry&) const = default;
};

class DateTimeUtils
{
public:
    // "dd/MM/yyyy - hh:mm:ss"; either part may be left out (then without the separator).
    static QString dateTimeToString(const QDateTime& dateTime, bool withDate = true, bool withTime = true);

    // n in decimal, with a leading "0" when n is 9 or less.
    static QString getTwoDigitsString(qint64 n);

    // "hh:mm:ss"; the hours are not reduced modulo 24.
    static QString secondsToTimeString(qint64 seconds);

    // The spoken form of a duration ("1 hour 1 minute 1 second"); whole minutes keep a
    // trailing space.
    static QString secondsToString(qint64 seconds, bool shortForm = false);

    // The choices min, min + step, ... up to max; 0 reads the unlimited key's text when
    // `withUnlimited`. A step below 1 gives no choices.
    static QList<DurationEntry>
    generateSecondsToStringInterval(qint64 min, qint64 max, qint64 step, bool withUnlimited, bool shortForm,
                                    const QString& unlimitedKey = QStringLiteral("shared.unlimited"));

    // The choices of a duration picker: the interval, then each extra entry in its order in
    // the long form (an entry already in the interval keeps its place and takes the long text).
    static QList<DurationEntry> durationPickerEntries(qint64 min = 0, qint64 max = 1, qint64 step = 1,
                                                      bool shortForm = true, bool withUnlimited = false,
                                                      const QString& unlimitedKey = QStringLiteral("shared.unlimited"),
                                                      const QList<qint64>& entries = {});

    // The date of a text written dd/MM/yyyy, parsed strictly, or nothing.
    static std::optional<QDate> stringToDate(const QString& text);
    static bool isValidDate(const QString& text);
};

} // namespace halix
