/*
 * Computes the French public holidays as date texts and lists the stored fields of the holiday
 * branch. getHolidays() takes Easter Monday from getEaster() for each year and counts the other
 * movable days from it.
 */
#include "models/dialplan/module/conditional/holidays/HolidaysModule.h"

namespace halix {

namespace {

// The remainder of a by b, from 0 to b - 1.
int mod(int a, int b)
{
    // The % operator keeps the sign of a: -1 % 30 is -1, which becomes 29. b must be positive.
    const int r = a % b;
    return r < 0 ? r + b : r;
}

// Division rounding down.
int div(int a, int b)
{
    // Taking the remainder off first makes the division exact: -1 by 4 gives -4 / 4 = -1, where -1
    // / 4 would give 0.
    return (a - mod(a, b)) / b;
}

} // namespace

ModuleFieldList<HolidaysModule> HolidaysModule::ownFields()
{
    using M = HolidaysModule;
    return {
        json::defaulted<M>("AllDays", &M::allDays, QList<QString>()),
        json::optional<M>("DuringHoliday", &ConditionalModule::onTrue),
        json::optional<M>("OutsideHoliday", &ConditionalModule::onFalse),
        json::readOnly(json::defaulted<M>("alsaceMoselle", &M::alsaceMoselle, false)),
        json::readOnly(json::defaulted<M>("yearInput", &M::yearInput, QStringLiteral("2034"))),
    };
}

QString HolidaysModule::dateText(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QDate HolidaysModule::getEaster(int year)
{
    // For 2024: g = 10, c = 20, h = 4, i = 4, j = 1 and l = 3, so l + 28 = 31 gives Sunday 31
    // March and the result is 1 April.
    const int g = mod(year, 19);
    const int c = div(year, 100);
    const int h = mod(c - div(c, 4) - div(8 * c + 13, 25) + 19 * g + 15, 30);
    // Only an h of 28 or 29 can be corrected; below that div(h, 28) is 0 and i equals h.
    const int i = h - div(h, 28) * (1 - div(h, 28) * div(29, h + 1) * div(21 - g, 11));
    const int j = mod(year + div(year, 4) + i + 2 - c + div(c, 4), 7);
    const int l = i - j;
    // l + 28 is a day counted in March; past 31 it runs on into April, so l = 4 is 1 April.
    const QDate sunday = l + 28 > 31 ? QDate(year, 4, l - 3) : QDate(year, 3, l + 28);
    return sunday.addDays(1);
}

QList<QString> HolidaysModule::getHolidays(int lastYear, bool alsaceMoselle, const Today& today)
{
    QList<QString> out;
    for (int year = today().year(); year <= lastYear; ++year) {
        const QDate easterMonday = getEaster(year);
        out.append(dateText(QDate(year, 1, 1)));
        out.append(dateText(easterMonday));
        out.append(dateText(QDate(year, 5, 1)));
        out.append(dateText(QDate(year, 5, 8)));
        if (alsaceMoselle) {
            out.append(dateText(easterMonday.addDays(-3)));
            out.append(dateText(QDate(year, 12, 26)));
        }
        // Ascension is 39 days after Easter Sunday and Whit Monday 50, hence 38 and 49 from the
        // Monday. Ascension can meet a fixed day, as on 1 May 2008, and the text then appears
        // twice.
        out.append(dateText(easterMonday.addDays(38)));
        out.append(dateText(easterMonday.addDays(49)));
        out.append(dateText(QDate(year, 7, 14)));
        out.append(dateText(QDate(year, 8, 15)));
        out.append(dateText(QDate(year, 11, 1)));
        out.append(dateText(QDate(year, 11, 11)));
        out.append(dateText(QDate(year, 12, 25)));
    }
    return out;
}

} // namespace halix
