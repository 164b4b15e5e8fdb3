/*
 * Builds the settings form of the holiday branch: a calendar that switches single days, a button
 * that adds the public holidays up to a chosen year, and one that empties the list. All three
 * change allDays, while the year and the Alsace / Moselle switch only steer what the second one
 * adds. The context's date sets the calendar's range, the years on offer and the first year
 * generated.
 */
#include "models/dialplan/module/conditional/holidays/HolidaysModule.h"

#include "models/dialplan/form/FormDate.h"
#include "models/dialplan/form/ModuleFormRows.h"

#include <QRegularExpression>

namespace halix {

namespace {
using F = ModuleFormFields;
using R = ModuleFormRows;

// Bounds both the year list and the calendar: in 2030 the years run from 2030 to 2080 and the
// calendar ends on 1 January 2080.
constexpr int kYearsAhead = 50;

// Appends the public holidays up to the chosen year that the list does not hold yet.
ModuleFormAction addUntil(QDate today)
{
    ModuleFormAction action;
    action.successKey = QStringLiteral("notifications.success");
    action.failureKey = QStringLiteral("notifications.error");
    // The date is captured by value, so the button counts from the day the form was built for,
    // while the year and the switch are read from the module when it is pressed.
    action.write = answerIf<HolidaysModule>([today](HolidaysModule& m, const ActionAnswer&, ActionOutcome& outcome) {
        // Nine digits fit an int. Without this test toInt() would give 0 for a text such as "abc",
        // and the press would add nothing yet report success.
        static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}$"));
        if (!decimal.match(m.yearInput).hasMatch()) {
            outcome.console.append(QStringLiteral("Erreur lors de l'ajout des jours fériés : année invalide ") +
                                   m.yearInput);
            outcome.failureKey = QStringLiteral("dialplans.modules.holidays.invalid_year");
            outcome.failureValues = {m.yearInput};
            return false;
        }
        // A year before the current one passes the test but generates no dates; the action still
        // answers true.
        const auto generated =
            HolidaysModule::getHolidays(m.yearInput.toInt(), m.alsaceMoselle, [today] { return today; });
        // A copy, so each date is looked up in the list as it stood before this press. The match
        // is by exact text: "01/05/2027" does not count as "1/5/2027".
        const QList<QString> before = m.allDays;
        for (const QString& date : generated)
            if (!before.contains(date))
                m.allDays.append(date);
        return true;
    });
    return action;
}
} // namespace

ModuleConfig HolidaysModule::getConfig(const ModuleFormContext& context) const
{
    const QDate today = context.today;

    ModuleControl calendar;
    calendar.kind = ControlKind::Calendar;
    calendar.id = QStringLiteral("allDays");
    calendar.translateLabel = false;
    calendar.firstDate = QDate(1970, 1, 1);
    calendar.lastDate = QDate(today.year() + kYearsAhead, 1, 1);
    for (const QString& day : allDays) {
        // Entries are brought to one spelling first, so two that name the same day mark it once.
        // What is left out here is missing only from the calendar, not from allDays.
        const QDate date = FormDate::read(day);
        if (date.isValid() && date >= calendar.firstDate && date <= calendar.lastDate &&
            !calendar.selected.contains(FormDate::text(date)))
            calendar.selected.append(FormDate::text(date));
    }
    // A click adds the day, or removes every entry that reads as that day (leading zeros
    // included); entries the calendar cannot show stay as stored.
    calendar.write = writeIf<HolidaysModule, QString>([](HolidaysModule& m, const QString& day) {
        const QDate date = FormDate::parse(day);
        // The number removed decides what the click meant: with "1/5/2027" and "01/05/2027"
        // stored, a click on that day takes out both and adds nothing; with neither stored,
        // nothing is removed and the day is added.
        const qsizetype removed =
            m.allDays.removeIf([&date](const QString& stored) { return FormDate::read(stored) == date; });
        if (removed == 0)
            m.allDays.append(day);
        return true;
    });

    QList<ControlEntry> years;
    // Both ends are included, which makes 51 entries.
    for (int year = today.year(); year <= today.year() + kYearsAhead; ++year)
        years.append({QString::number(year), FormText::plain(QString::number(year))});
    // Choosing a year only stores it; dates are added when the button beside it is pressed.
    auto year =
        F::choice(QStringLiteral("yearInput"), QString(), years, yearInput, false,
                  writeAs<HolidaysModule, QString>([](HolidaysModule& m, const QString& v) { m.yearInput = v; }));
    year.translateLabel = false;
    year.look.narrow = true;
    // The year goes under the button where the form is too narrow for both.
    auto untilRow = F::row(QStringLiteral("untilRow"),
                           {R::asking(QStringLiteral("until"), QStringLiteral("dialplans.modules.holidays.until"),
                                      SVGIcon::add, addUntil(today)),
                            year});
    untilRow.look.wraps = true;

    // Empties the whole list, days picked by hand as well as generated ones; the year and the
    // switch keep their values.
    ModuleFormAction clearAll =
        R::deletion(FormText::key(QStringLiteral("dialplans.modules.holidays.delete")),
                    answerIf<HolidaysModule>([](HolidaysModule& m, const ActionAnswer&, QStringList&) {
                        m.allDays.clear();
                        return true;
                    }));
    clearAll.successKey = QStringLiteral("dialplans.modules.holidays.delete_success");
    // The switch acts on later additions only: turning it off leaves Good Friday and 26 December
    // in the list if they were added before.
    auto alsace =
        F::switchField(QStringLiteral("alsaceMoselle"), QStringLiteral("Alsace / Moselle"), alsaceMoselle,
                       writeAs<HolidaysModule, bool>([](HolidaysModule& m, bool on) { m.alsaceMoselle = on; }));
    // The label is a pair of place names, shown as written and not looked up as a translation key.
    alsace.translateLabel = false;

    return {
        {{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
         {QStringLiteral("shared.configuration"),
          true,
          {calendar, untilRow,
           F::row(QStringLiteral("clearRow"),
                  {R::asking(QStringLiteral("clear"), QString(), SVGIcon::delete_, std::move(clearAll)), alsace})}}},
        1};
}

} // namespace halix
