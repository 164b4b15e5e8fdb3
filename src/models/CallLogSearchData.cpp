/*
 * Builds the parameters of a call-log query: a default range, altered copies, and the bounds of a
 * day.
 */
#include "models/CallLogSearchData.h"

#include <QTime>

namespace halix::models {

// With `now` at 17 March 14:05, the range runs from 1 March 00:00 to 17 March 14:05.
CallLogSearchData CallLogSearchData::Default(const QDateTime& now)
{
    CallLogSearchData data;
    data.from = startOfDay(QDate(now.date().year(), now.date().month(), 1));
    data.to = now;
    return data;
}

CallLogSearchData CallLogSearchData::copyWith(std::optional<QDateTime> newFrom, std::optional<QDateTime> newTo,
                                              std::optional<std::optional<QString>> newFilter,
                                              std::optional<qint64> newLimit) const
{
    CallLogSearchData copy = *this;
    if (newFrom)
        copy.from = *newFrom;
    if (newTo)
        copy.to = *newTo;
    // The filter is doubly optional: an empty outer value keeps the current filter, while an outer
    // value holding nullopt removes it.
    if (newFilter)
        copy.filter = *newFilter;
    if (newLimit)
        copy.limit = *newLimit;
    return copy;
}

QDateTime CallLogSearchData::startOfDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0, 0, 0));
}

QDateTime CallLogSearchData::endOfDay(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59, 999));
}

} // namespace halix::models
