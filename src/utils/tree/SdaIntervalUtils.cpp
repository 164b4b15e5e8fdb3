/*
 * Checks typed number ranges and expands them; both paths parse bounds through digits() and share
 * the kMaxRange limit.
 */
#include "utils/tree/SdaIntervalUtils.h"

namespace halix {

namespace {

std::optional<qint64> digits(const std::optional<QString>& text)
{
    // Any 18-digit number fits in a qint64, so the conversion below cannot overflow.
    if (!text || text->isEmpty() || text->size() > 18)
        return std::nullopt;
    // Comparing characters refuses signs, spaces and non-ASCII digits.
    for (QChar c : *text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return text->toLongLong();
}

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->isEmpty();
}

bool isValidRange(const std::optional<QString>& from, const std::optional<QString>& to)
{
    const auto first = digits(from);
    if (!first)
        return false;
    if (isBlank(to))
        return true;
    const auto last = digits(to);
    // Equal bounds are refused, and the difference may reach 1000, which makes 1001 numbers with
    // both ends.
    return last && *last > *first && *last - *first < SdaIntervalUtils::kMaxRange;
}

} // namespace

bool SdaIntervalUtils::isValidAddInterval(const std::optional<QString>& from, const std::optional<QString>& to)
{
    return isValidRange(from, to);
}

bool SdaIntervalUtils::isValidDeleteInterval(const std::optional<QString>& from, const std::optional<QString>& to)
{
    // A deletion may leave both bounds blank, but not give an end without a start.
    if (isBlank(from))
        return isBlank(to);
    return isValidRange(from, to);
}

QStringList SdaIntervalUtils::generatePhoneNumberInterval(const QString& from, const QString& to)
{
    const auto first = digits(from);
    const auto last = digits(to);
    QStringList numbers;
    if (!first || !last || *last < *first || *last - *first >= kMaxRange)
        return numbers;
    // Parsing drops leading zeros, so the padding restores them: "0099" to "0101" gives 0099,
    // 0100, 0101.
    for (qint64 n = *first; n <= *last; ++n)
        numbers.append(QString::number(n).rightJustified(from.size(), QLatin1Char('0')));
    return numbers;
}

} // namespace halix
