#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

#include <array>
#include <utility>

namespace halix {

// One weekly slot. Times are "H:MM" texts (8:00, 14:05).
struct BusinessTime
{
    // A switched-off slot stays in the list.
    bool active = true;
    // "Monday" to "Sunday".
    QString day = QStringLiteral("Monday");
    QString hourFrom = QStringLiteral("8:00");
    QString hourTo = QStringLiteral("12:00");

    static const json::Fields<BusinessTime>& jsonFields();

    // Slots are the same slot when day, start and end are equal texts; `active` does not
    // count.
    bool sameSlot(const BusinessTime& other) const
    {
        return day == other.day && hourFrom == other.hourFrom && hourTo == other.hourTo;
    }
    friend bool operator==(const BusinessTime&, const BusinessTime&) = default;
};

// Routes one way during the weekly slots and another outside them; the exits are stored
// under "DuringOfficeHour" and "OutsideOfficeHour".
class OfficeHoursModule final : public ModuleRecord<OfficeHoursModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"OfficeHour", "office_hours", ModuleIcons::watch_circle_time};
    static constexpr std::array<const char*, 7> kDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                      "Friday", "Saturday", "Sunday"};

    OfficeHoursModule() = default;
    OfficeHoursModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    QList<BusinessTime> businessHours;

    static ModuleFieldList<OfficeHoursModule> ownFields();

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    // The time text of a time of day: the hour without leading zero, ":", two-digit minutes.
    static QString timeText(int hour, int minute);
    // The hour and minute of a time text, or none when it is not an hour (0 to 23) and a
    // minute (0 to 59) separated by ":".
    static std::optional<std::pair<int, int>> parseTimeText(const QString& text);

    // The active slot the add button appends to `existing`: the first of the fourteen default
    // slots (Monday 8:00-12:00, Monday 14:00-17:00, the same for Tuesday ... Sunday) that is
    // not in the list; then, minute by minute from Monday 0:01 to Sunday 23:59, the first
    // slot starting then and ending at 12:00 that is not in the list; else Monday 8:00-12:00.
    static BusinessTime nextBusinessTime(const QList<BusinessTime>& existing);
};

} // namespace halix
