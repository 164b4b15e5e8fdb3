#pragma once

#include <QDate>
#include <QString>

namespace halix {

// The date text of forms: day, "/", month, "/", year, without leading zeros (1/5/2027).
class FormDate
{
public:
    static QString text(const QDate& date);
    // The date a text stands for, or an invalid date when the text is not written exactly as
    // `text` writes a date (leading zeros, signs, spaces, an impossible day).
    static QDate parse(const QString& text);
    // The date of a stored text: three numbers of digits separated by "/", leading zeros
    // allowed ("01/05/2026" is 1 May 2026); an invalid date otherwise.
    static QDate read(const QString& text);
};

} // namespace halix
