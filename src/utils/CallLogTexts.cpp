/*
 * Computes single texts and values of a call straight from its stored date-times, without building
 * a row. Each date function reads a `Stamp`, from packed digits when the date-time has them and by
 * parsing its text otherwise, checks that it is valid and then formats it or packs it into a
 * number. That number keeps the decimal digits of the date and time, so `dateSearchTextOfValue`
 * can rebuild the text from it alone.
 */
#include "utils/CallLogTexts.h"

#include "utils/DateTimeUtils.h"

#include <QDate>

#include <limits>

namespace halix {

namespace {

// The fields of a server date-time "YYYY-MM-DD[ T]HH:MM:SS[.fff]" (a zone after it is not
// read: the times are local). Read by hand: QDateTime parsing is far slower on long lists.
struct Stamp
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    bool valid = false;

    // Wall-clock order as one number.
    qint64 key() const
    {
        // The decimal fields sit side by side, two digits each for month to minute and five for
        // seconds with milliseconds: 2024-03-05 14:07:09.250 gives 20240305140709250. Keys compare
        // in time order, but the difference of two keys is not a duration.
        return ((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100000 + second * 1000 +
               millis;
    }
};

Stamp readStamp(const QString& text)
{
    Stamp s;
    const QChar* c = text.constData();
    const qsizetype n = text.size();
    // Reads exactly `count` ASCII digits and writes `out` only when all of them fit and are
    // digits, so a failed read leaves the field as it was.
    const auto digits = [&](qsizetype at, int count, int& out) {
        if (at + count > n)
            return false;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t ch = c[at + i].unicode();
            if (ch < u'0' || ch > u'9')
                return false;
            value = value * 10 + (ch - u'0');
        }
        out = value;
        return true;
    };
    // The length test comes first because the separators are then indexed directly, up to position
    // 16. An early return may leave some fields filled, but `valid` is still false.
    if (n < 19 || !digits(0, 4, s.year) || c[4] != u'-' || !digits(5, 2, s.month) || c[7] != u'-' ||
        !digits(8, 2, s.day) || (c[10] != u' ' && c[10] != u'T') || !digits(11, 2, s.hour) || c[13] != u':' ||
        !digits(14, 2, s.minute) || c[16] != u':' || !digits(17, 2, s.second))
        return s;
    // The fraction is optional and cannot make the stamp invalid: ".25" at the end of the text is
    // too short and leaves 0 milliseconds, while digits past the third are ignored.
    if (n >= 23 && c[19] == u'.')
        digits(20, 3, s.millis);
    // Digits in the right places can still name no real moment, such as 30 February or hour 24.
    s.valid = QDate::isValid(s.year, s.month, s.day) && s.hour < 24 && s.minute < 60 && s.second < 60;
    return s;
}

// A stamp from its digits, YYYYMMDDhhmmss.
Stamp stampOfDigits(qint64 d)
{
    Stamp s;
    // Fields are peeled off from the right, two digits at a time, and what remains is the year.
    // `valid` stays false, so a caller that needs the check makes it itself.
    s.second = int(d % 100), d /= 100;
    s.minute = int(d % 100), d /= 100;
    s.hour = int(d % 100), d /= 100;
    s.day = int(d % 100), d /= 100;
    s.month = int(d % 100), d /= 100;
    s.year = int(d);
    return s;
}

// The same from a date-time text, read from its digits when it has the usual form.
Stamp readStamp(const models::DateTimeText& dateTime)
{
    const qint64 d = dateTime.digits();
    // A negative number means there are no packed digits, so the text is parsed instead.
    if (d < 0)
        return readStamp(dateTime.text());
    Stamp s = stampOfDigits(d);
    s.valid = QDate::isValid(s.year, s.month, s.day) && s.hour < 24 && s.minute < 60 && s.second < 60;
    return s;
}

void appendTwo(QString& out, int n)
{
    // Writes exactly two digits, so 7 becomes "07".
    out.append(QChar(u'0' + n / 10 % 10));
    out.append(QChar(u'0' + n % 10));
}

// "DD/MM/YYYY", as DateTimeUtils writes it.
QString formatDate(const Stamp& s)
{
    QString out;
    out.reserve(10);
    appendTwo(out, s.day);
    out.append(u'/');
    appendTwo(out, s.month);
    out.append(u'/');
    out.append(DateTimeUtils::getTwoDigitsString(s.year));
    return out;
}

// "HH:MM:SS".
QString formatTime(const Stamp& s)
{
    QString out;
    out.reserve(8);
    appendTwo(out, s.hour);
    out.append(u':');
    appendTwo(out, s.minute);
    out.append(u':');
    appendTwo(out, s.second);
    return out;
}

} // namespace

QString CallLogTexts::partyText(const std::optional<QString>& name, const QString& number, const QString& anonymous)
{
    if (number == QLatin1String("0"))
        return anonymous;
    QString out = name.value_or(QString());
    // The 3 counts the space and the two angle brackets.
    out.reserve(out.size() + number.size() + 3);
    out.append(QLatin1String(" <"));
    out.append(number);
    out.append(u'>');
    return out;
}

qint64 CallLogTexts::dateValueOf(const models::DateTimeText& dateTime)
{
    const Stamp s = readStamp(dateTime);
    // An invalid stamp gets the smallest number, which sorts before every real date and which
    // `dateSearchTextOfValue` turns back into an empty text.
    return s.valid ? s.key() : std::numeric_limits<qint64>::min();
}

QString CallLogTexts::dateTextOf(const models::DateTimeText& dateTime)
{
    const Stamp s = readStamp(dateTime);
    return s.valid ? formatDate(s) : QString();
}

QString CallLogTexts::dateSearchTextOf(const models::DateTimeText& dateTime)
{
    const Stamp s = readStamp(dateTime);
    return s.valid ? formatDate(s) + QLatin1String(" - ") + formatTime(s) : QString();
}

QString CallLogTexts::dateSearchTextOfValue(qint64 value)
{
    // Expects a value made by `dateValueOf`; the fields are not checked again, only the negative
    // mark of an unreadable date is caught.
    if (value < 0)
        return {};
    // Dividing by 1000 drops the three millisecond digits and leaves YYYYMMDDhhmmss:
    // 20240305140709250 becomes 20240305140709, shown as "05/03/2024 - 14:07:09".
    Stamp s = stampOfDigits(value / 1000);
    s.millis = int(value % 1000);
    return formatDate(s) + QLatin1String(" - ") + formatTime(s);
}

QString CallLogTexts::timeTextOf(const std::optional<models::DateTimeText>& dateTime)
{
    if (!dateTime || dateTime->isEmpty())
        return {};
    const Stamp s = readStamp(*dateTime);
    return s.valid ? formatTime(s) : QString();
}

} // namespace halix
