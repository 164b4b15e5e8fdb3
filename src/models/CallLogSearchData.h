#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace halix::models {

// The parameters of one call-log query.
struct CallLogSearchData
{
    QDateTime from; // local
    QDateTime to;   // local
    std::optional<QString> filter;
    qint64 limit = 50;

    // From the 1st of the month of `now` at 00:00:00.000 to `now`, no filter, limit 50.
    static CallLogSearchData Default(const QDateTime& now);

    // A copy with the given parameters replaced.
    CallLogSearchData copyWith(std::optional<QDateTime> from = std::nullopt, std::optional<QDateTime> to = std::nullopt,
                               std::optional<std::optional<QString>> filter = std::nullopt,
                               std::optional<qint64> limit = std::nullopt) const;

    // The bounds a day chosen in the pickers gives: its first and its last millisecond.
    static QDateTime startOfDay(const QDate& day);
    static QDateTime endOfDay(const QDate& day);

    bool operator==(const CallLogSearchData&) const = default;
};

} // namespace halix::models
