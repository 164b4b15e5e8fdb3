#pragma once

#include <QStringList>

#include <optional>

namespace halix {

// The ranges of external numbers typed in a site's SDA tab. A bound is a number only when it
// is a non-empty string of decimal digits.
class SdaIntervalUtils
{
public:
    static bool isValidAddInterval(const std::optional<QString>& from, const std::optional<QString>& to);
    static bool isValidDeleteInterval(const std::optional<QString>& from, const std::optional<QString>& to);
    // Every number from `from` to `to`, both included, left-padded with "0" to the length
    // of `from`. Empty when either is not a number.
    static QStringList generatePhoneNumberInterval(const QString& from, const QString& to);
    // The largest range accepted, in numbers.
    static constexpr qint64 kMaxRange = 1001;
};

} // namespace halix
