/*
 * Stores the weekly slots and the two exits of an opening-hours branch as JSON fields, and works
 * out the slot a new row starts with. Times are kept as texts, so `timeText` and `parseTimeText`
 * form the bridge to hours and minutes. `nextBusinessTime` compares those texts and builds its
 * later candidates with `timeText`, so a change to the text form also changes which slots count as
 * taken.
 */
#include "models/dialplan/module/conditional/office_hours/OfficeHoursModule.h"

#include <QSet>
#include <QStringList>

namespace halix {

const json::Fields<BusinessTime>& BusinessTime::jsonFields()
{
    using B = BusinessTime;
    static const json::Fields<B> fields{
        json::defaulted("Activ", &B::active, true),
        json::defaulted("Day", &B::day, QStringLiteral("Monday")),
        json::defaulted("From", &B::hourFrom, QStringLiteral("8:00")),
        json::defaulted("To", &B::hourTo, QStringLiteral("12:00")),
    };
    return fields;
}

ModuleFieldList<OfficeHoursModule> OfficeHoursModule::ownFields()
{
    using M = OfficeHoursModule;
    return {
        json::defaulted<M>("BusinessHours", &M::businessHours, QList<BusinessTime>()),
        json::optional<M>("DuringOfficeHour", &ConditionalModule::onTrue),
        json::optional<M>("OutsideOfficeHour", &ConditionalModule::onFalse),
    };
}

QString OfficeHoursModule::timeText(int hour, int minute)
{
    // The minute is padded to two digits in base 10 and the hour is left as it is: 8 and 5 give
    // "8:05".
    return QStringLiteral("%1:%2").arg(hour).arg(minute, 2, 10, QLatin1Char('0'));
}

std::optional<std::pair<int, int>> OfficeHoursModule::parseTimeText(const QString& text)
{
    // Exactly two parts are needed: "8:00:00" gives three and an empty text gives one, so both
    // yield none. Padding is not checked, so "08:5" reads as 8 and 5.
    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts[0].toInt(&hourOk);
    const int minute = parts[1].toInt(&minuteOk);
    if (!hourOk || !minuteOk || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return std::pair{hour, minute};
}

BusinessTime OfficeHoursModule::nextBusinessTime(const QList<BusinessTime>& existing)
{
    // Joins the three texts that `sameSlot` compares, for example "Monday|8:00|12:00". `active` is
    // left out, so a switched-off slot still blocks its times.
    auto slotKey = [](const QString& day, const QString& from, const QString& to) {
        return day + u'|' + from + u'|' + to;
    };
    // Collected once, because the minute search below can probe about ten thousand candidates.
    QSet<QString> taken;
    for (const auto& s : existing)
        taken.insert(slotKey(s.day, s.hourFrom, s.hourTo));
    auto freeSlot = [&](const char* day, const QString& from, const QString& to) -> std::optional<BusinessTime> {
        const QString dayName = QString::fromLatin1(day);
        if (taken.contains(slotKey(dayName, from, to)))
            return std::nullopt;
        BusinessTime s;
        s.day = dayName;
        s.hourFrom = from;
        s.hourTo = to;
        return s;
    };

    for (const char* day : kDays) {
        for (const auto& [from, to] : {std::pair{"8:00", "12:00"}, std::pair{"14:00", "17:00"}}) {
            if (auto s = freeSlot(day, QString::fromLatin1(from), QString::fromLatin1(to)))
                return *s;
        }
    }
    // Monday starts at 0:01, every later day at 0:00.
    const QString noon = QStringLiteral("12:00");
    for (std::size_t d = 0; d < kDays.size(); ++d) {
        for (int minuteOfDay = d == 0 ? 1 : 0; minuteOfDay < 24 * 60; ++minuteOfDay) {
            if (auto s = freeSlot(kDays[d], timeText(minuteOfDay / 60, minuteOfDay % 60), noon))
                return *s;
        }
    }
    // Every candidate is taken, so this repeats a slot already in the list; the times come from
    // the defaults of `BusinessTime`.
    BusinessTime first;
    first.day = QString::fromLatin1(kDays[0]);
    return first;
}

} // namespace halix
