#pragma once

#include "models/DateTimeText.h"

#include <QString>

#include <optional>

namespace halix {

// The texts and sort values of the call log table, one at a time (the table asks for them one
// column at a time). Server date-times read "YYYY-MM-DD[ T]HH:MM:SS[.fff]", local time.
namespace CallLogTexts {
// `anonymous` (the translation of "shared.anonymous") for the number "0", else "name <number>".
QString partyText(const std::optional<QString>& name, const QString& number, const QString& anonymous);
// The local date and time as one ordered number; a date that does not read sorts first.
qint64 dateValueOf(const models::DateTimeText& dateTime);
// "DD/MM/YYYY", and "DD/MM/YYYY - HH:MM:SS"; empty when the date does not read.
QString dateTextOf(const models::DateTimeText& dateTime);
QString dateSearchTextOf(const models::DateTimeText& dateTime);
// The search text of a date from its ordered number (dateValueOf's).
QString dateSearchTextOfValue(qint64 value);
// "HH:MM:SS"; empty when missing or when it does not read.
QString timeTextOf(const std::optional<models::DateTimeText>& dateTime);
} // namespace CallLogTexts

} // namespace halix
