/*
 * Converts dates to and from form text, with a strict and a lenient reader.
 */
#include "models/dialplan/form/FormDate.h"

#include <QStringList>

#include <algorithm>

namespace halix {

QString FormDate::text(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QDate FormDate::parse(const QString& text)
{
    const QDate date = read(text);
    // Writing the date back exposes other spellings: "01/05/2026" reads as 1 May but is written
    // "1/5/2026", so it is refused.
    return date.isValid() && FormDate::text(date) == text ? date : QDate();
}

QDate FormDate::read(const QString& text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return {};
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts[i];
        // Nine digits at most, 999999999, always fit an int.
        if (part.isEmpty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return {};
        numbers[i] = part.toInt();
    }
    return QDate(numbers[2], numbers[1], numbers[0]);
}

} // namespace halix
