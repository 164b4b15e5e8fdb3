/*
 * Makes the checks that form fields run on their text. Each factory returns a function that gives
 * a translation key for a fault, or nothing, and firstFault runs a list of them in order. Most
 * accept an empty text and leave that case to the mandatory check.
 */
#include "constants/Validators.h"

#include "constants/RegExps.h"

#include <QDate>
#include <QRegularExpression>

#include <optional>

namespace halix {

namespace {
// A "dd/MM/yyyy" text as a real calendar date.
std::optional<QDate> calendarDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral(R"(^\d{2}/\d{2}/\d{4}\z)"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    // The shape is right by now; this step refuses days that do not exist, such as 31/02/2024.
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The returned function keeps a reference to the pattern and the bare key pointer, so both must
// outlive it. The shared patterns and string literals do.
Validator patternValidator(const QRegularExpression& pattern, const char* key)
{
    return [&pattern, key](const QString& text) -> std::optional<QString> {
        if (text.isEmpty() || matches(pattern, text))
            return std::nullopt;
        return QString::fromLatin1(key);
    };
}
} // namespace

Validator mandatoryValidator()
{
    return [](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QStringLiteral("validators.mandatory_field");
        return std::nullopt;
    };
}

// Stops at the first fault. An empty optional field still goes through the validators, so a date
// validator in the list faults it.
std::optional<QString> firstFault(const QString& text, bool mandatory, const QList<Validator>& validators)
{
    if (mandatory) {
        if (auto key = mandatoryValidator()(text))
            return key;
    }
    for (const Validator& validator : validators) {
        if (auto key = validator(text))
            return key;
    }
    return std::nullopt;
}

Validator integerValidator(std::optional<qint64> minValue, std::optional<qint64> maxValue)
{
    return [minValue, maxValue](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return std::nullopt;
        bool ok = false;
        // A number beyond 64 bits fails the conversion and is reported as an invalid integer, not
        // as too great.
        const qint64 value = text.toLongLong(&ok, 10);
        if (!ok)
            return QStringLiteral("validators.invalid_integer");
        if (minValue && value < *minValue)
            return QStringLiteral("validators.value_too_small");
        if (maxValue && value > *maxValue)
            return QStringLiteral("validators.value_too_great");
        return std::nullopt;
    };
}

Validator emailValidator()
{
    return patternValidator(emailRegExp(), "validators.enter_valid_email");
}

Validator ipv4Validator()
{
    return patternValidator(ipv4RegExp(), "validators.enter_valid_ipv4");
}

Validator macValidator()
{
    return patternValidator(macRegExp(), "validators.enter_valid_mac");
}

Validator internalCodeValidator()
{
    return patternValidator(internalNumberRegExp(), "validators.enter_valid_internal_code");
}

Validator dateValidator(const QDateTime& first, const QDateTime& last)
{
    return [first, last](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QStringLiteral("validators.enter_date");
        if (!matches(dateRegExp(), text))
            return QStringLiteral("validators.enter_valid_date");
        const auto date = calendarDate(text);
        if (!date)
            return QStringLiteral("validators.enter_valid_date");
        // The day is compared by its midnight. If first is 10 May at 08:00, the text for 10 May is
        // out of bounds; if last is 10 May at 08:00, it is accepted.
        const QDateTime start = date->startOfDay();
        if (start < first || start > last)
            return QStringLiteral("validators.out_of_bounds_date");
        return std::nullopt;
    };
}

} // namespace halix
