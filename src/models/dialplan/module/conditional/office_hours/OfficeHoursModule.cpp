#include "models/dialplan/module/conditional/office_hours/OfficeHoursModule.h"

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
    return QStringLiteral("%1:%2").arg(hour).arg(minute, 2, 10, QLatin1Char('0'));
}

std::optional<std::pair<int, int>> OfficeHoursModule::parseTimeText(const QString& text)
{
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
    auto taken = [&](const BusinessTime& candidate) {
        for (const auto& s : existing)
            if (s.sameSlot(candidate))
                return true;
        return false;
    };
    auto slot = [](const char* day, QString from, QString to) {
        BusinessTime s;
        s.day = QString::fromLatin1(day);
        s.hourFrom = std::move(from);
        s.hourTo = std::move(to);
        return s;
    };

    for (const char* day : kDays) {
        for (const auto& [from, to] : {std::pair{"8:00", "12:00"}, std::pair{"14:00", "17:00"}}) {
            BusinessTime candidate = slot(day, QString::fromLatin1(from), QString::fromLatin1(to));
            if (!taken(candidate))
                return candidate;
        }
    }
    // Monday starts at 0:01, every later day at 0:00.
    for (std::size_t d = 0; d < kDays.size(); ++d) {
        for (int minuteOfDay = d == 0 ? 1 : 0; minuteOfDay < 24 * 60; ++minuteOfDay) {
            BusinessTime candidate =
                slot(kDays[d], timeText(minuteOfDay / 60, minuteOfDay % 60), QStringLiteral("12:00"));
            if (!taken(candidate))
                return candidate;
        }
    }
    return slot(kDays[0], QStringLiteral("8:00"), QStringLiteral("12:00"));
}

} // namespace halix
