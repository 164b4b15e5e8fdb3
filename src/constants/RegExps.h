#pragma once

#include <QRegularExpression>

namespace halix {

// The shared patterns, compiled once on first use. Case-sensitive and single-line; all but
// numberRegExp must cover the whole text (a trailing line feed does not pass).
const QRegularExpression& emailRegExp();
const QRegularExpression& ipv4RegExp();
const QRegularExpression& macRegExp();
const QRegularExpression& internalNumberRegExp();
const QRegularExpression& dateRegExp();
// The character filter of integer fields.
const QRegularExpression& numberRegExp();

// True when the pattern finds a match in the text.
bool matches(const QRegularExpression& pattern, const QString& text);

} // namespace halix
