/*
 * Builds the form of the opening-hours branch: a general section, then a list with one row per
 * slot and a button that adds a slot. Each row is drawn from the slot as it is when the form is
 * built, while its write callbacks run later on the module they are handed. They therefore check
 * their row again before changing it. Day and switch only need the row index to exist, whereas the
 * time buttons need the row to hold the slot that was shown.
 */
#include "models/dialplan/module/conditional/office_hours/OfficeHoursModule.h"

#include "models/dialplan/form/ModuleFormRows.h"

namespace halix {

namespace {
using F = ModuleFormFields;
using R = ModuleFormRows;

// Names the list box and is passed into every row id, so the list and its rows share one name.
const QString kOfficeHoursList = QStringLiteral("businessHours");

// The button of a slot's start or end: the time picker opens on its time and the answer
// replaces that time of row `i`, while the row still holds `shown`. A time that does not
// read as one opens nothing.
ModuleControl timeButton(qsizetype i, const BusinessTime& shown, QString BusinessTime::*member, const QString& field)
{
    const QString& text = shown.*member;
    const auto parsed = OfficeHoursModule::parseTimeText(text);
    // The text is still shown on a button without an action, so an unreadable stored time stays
    // visible and unchanged.
    if (!parsed) {
        auto inert = R::button(R::rowId(kOfficeHoursList, i, field), text, std::nullopt, {});
        inert.translateLabel = false;
        return inert;
    }
    ModuleFormAction action;
    action.dialog = ModuleFormAction::Dialog::Time;
    action.time = QTime(parsed->first, parsed->second);
    // `shown` is captured by value, because the reference points into the list of the module the
    // form was built from and the answer arrives later.
    action.write =
        answerIf<OfficeHoursModule>([i, shown, member](OfficeHoursModule& m, const ActionAnswer& answer, QStringList&) {
            // If the list changed while the picker was open, index `i` may now be another slot;
            // the answer is then dropped, as is an invalid time.
            if (!R::holds(m.businessHours, i, shown) || !answer.time.isValid())
                return false;
            // Goes back through `timeText`, so an answer of 9:05 is stored as "9:05", the form
            // that `parseTimeText` and the slot comparison work with.
            m.businessHours[i].*member = OfficeHoursModule::timeText(answer.time.hour(), answer.time.minute());
            return true;
        });
    auto button = R::asking(R::rowId(kOfficeHoursList, i, field), text, std::nullopt, std::move(action));
    button.translateLabel = false;
    return button;
}

ModuleControl slotRow(const OfficeHoursModule& module, qsizetype i)
{
    const BusinessTime& shown = module.businessHours[i];
    QList<ControlEntry> days;
    // The stored value is the plain English day name and only the label is translated: "Monday" is
    // shown through the key "shared.days.Monday".
    for (const char* day : OfficeHoursModule::kDays)
        days.append({QString::fromLatin1(day), FormText::key(QStringLiteral("shared.days.") + QLatin1String(day))});
    auto day = F::choice(R::rowId(kOfficeHoursList, i, QStringLiteral("day")), QString(), days, shown.day, false,
                         writeIf<OfficeHoursModule, QString>([i](OfficeHoursModule& m, const QString& v) {
                             // Guards against a list that has become shorter since the form was
                             // built; nothing is written then.
                             if (i >= m.businessHours.size())
                                 return false;
                             m.businessHours[i].day = v;
                             return true;
                         }));
    day.translateLabel = false;

    auto times = F::row(R::rowId(kOfficeHoursList, i, QStringLiteral("times")),
                        {timeButton(i, shown, &BusinessTime::hourFrom, QStringLiteral("hourFrom")),
                         timeButton(i, shown, &BusinessTime::hourTo, QStringLiteral("hourTo"))});
    times.look.vertical = true;

    auto active = F::switchField(R::rowId(kOfficeHoursList, i, QStringLiteral("active")), QString(), shown.active,
                                 writeIf<OfficeHoursModule, bool>([i](OfficeHoursModule& m, bool on) {
                                     if (i >= m.businessHours.size())
                                         return false;
                                     m.businessHours[i].active = on;
                                     return true;
                                 }));
    active.translateLabel = false;
    // The row index and the shown slot both go to `removeRow`, behind a confirmation question.
    auto remove = R::asking(R::rowId(kOfficeHoursList, i, QStringLiteral("delete")), QString(), SVGIcon::delete_,
                            R::deletion(FormText::key(QStringLiteral("shared.confirm_delete")),
                                        R::removeRow(&OfficeHoursModule::businessHours, i, shown)));
    auto state = F::row(R::rowId(kOfficeHoursList, i, QStringLiteral("state")), {active, remove});
    state.look.vertical = true;

    return F::row(R::rowId(kOfficeHoursList, i), {day, times, state});
}
} // namespace

ModuleConfig OfficeHoursModule::getConfig(const ModuleFormContext&) const
{
    QList<ModuleControl> rows;
    for (qsizetype i = 0; i < businessHours.size(); ++i)
        rows.append(slotRow(*this, i));
    auto list = R::listBox(kOfficeHoursList, rows);
    auto add = R::button(QStringLiteral("add"), QStringLiteral("shared.add"), SVGIcon::add,
                         writeIf<OfficeHoursModule, std::monostate>([](OfficeHoursModule& m, std::monostate) {
                             // The new slot is worked out from the module being written, not from
                             // the one the form was drawn from, so repeated adds see the slots
                             // added before.
                             m.businessHours.append(nextBusinessTime(m.businessHours));
                             return true;
                         }));
    add.look.centered = true;
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, {list, add}}},
            1};
}

} // namespace halix
