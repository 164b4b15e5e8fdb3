#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace halix {

// A field check: the translation key of the first fault, or nothing when the text is
// acceptable. A null text stands for "no text".
using Validator = std::function<std::optional<QString>(const QString& text)>;

Validator mandatoryValidator();
// The first fault of `text`: the mandatory rule's when `mandatory` is set, then each of
// `validators` in order; nothing when the text is acceptable.
std::optional<QString> firstFault(const QString& text, bool mandatory, const QList<Validator>& validators);
Validator integerValidator(std::optional<qint64> minValue = std::nullopt,
                           std::optional<qint64> maxValue = std::nullopt);
Validator emailValidator();
Validator ipv4Validator();
Validator macValidator();
Validator internalCodeValidator();
// Dates written dd/MM/yyyy lying between `first` and `last` (inclusive, local time).
Validator dateValidator(const QDateTime& first, const QDateTime& last);

} // namespace halix
