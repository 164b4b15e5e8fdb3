#include "models/dialplan/form/FormDate.h"

#include <QStringList>

namespace halix {

QString FormDate::text(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QDate FormDate::parse(const QString& text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return {};
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return {};
    }
    const QDate date(numbers[2], numbers[1], numbers[0]);
    return date.isValid() && FormDate::text(date) == text ? date : QDate();
}

} // namespace halix
