#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

#include <QDate>
#include <QStringList>

#include <functional>

namespace halix {

// Branches on the days of a holiday list; the exits are stored under "DuringHoliday" and
// "OutsideHoliday". Dates are "d/m/yyyy" texts without leading zeros (1/5/2027), compared
// as texts.
class HolidaysModule final : public ModuleRecord<HolidaysModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"Holiday", "holidays", ModuleIcons::beach};

    // Today's date in local time; tests give their own.
    using Today = std::function<QDate()>;

    HolidaysModule() = default;
    HolidaysModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    QList<QString> allDays;
    // The generator's choices in the form; read when present, never written.
    bool alsaceMoselle = false;
    QString yearInput = QStringLiteral("2034");

    QString onTrueLabel() const override { return QStringLiteral("holiday"); }
    QString onFalseLabel() const override { return QStringLiteral("at_work"); }

    static ModuleFieldList<HolidaysModule> ownFields();

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    // The date text of `date`.
    static QString dateText(const QDate& date);

    // Easter Monday of `year` (Gregorian Easter Sunday by Oudin's algorithm, plus a day).
    static QDate getEaster(int year);

    // The French public holidays of every year from the current one up to `lastYear`, year
    // by year: 1 January, Easter Monday, 1 May, 8 May, (with `alsaceMoselle`: Good Friday,
    // 26 December), Ascension, Whit Monday, 14 July, 15 August, 1 November, 11 November,
    // 25 December. Not de-duplicated; empty when `lastYear` is already past. `today` tells the
    // current year.
    static QList<QString> getHolidays(int lastYear, bool alsaceMoselle, const Today& today);
};

} // namespace halix
