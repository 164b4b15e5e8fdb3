/*
 * Holds the text patterns that field checks share. Each function builds its pattern at the first
 * call and returns a reference to that one object, which lives until the program ends, so callers
 * may keep the reference.
 */
#include "constants/RegExps.h"

namespace halix {

const QRegularExpression& emailRegExp()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w.-]+@([\w-]+\.)+[\w-]{2,4}\z)"));
    return pattern;
}

const QRegularExpression& ipv4RegExp()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\z)"));
    return pattern;
}

const QRegularExpression& macRegExp()
{
    // The separators are optional one by one: 001122334455 and 00:11:22:33:44:55 both pass.
    static const QRegularExpression pattern(QStringLiteral(R"(^([0-9A-Fa-f]{2}[:-]?){5}([0-9A-Fa-f]{2})\z)"));
    return pattern;
}

const QRegularExpression& internalNumberRegExp()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[0-9*]{1,4}\z|^[*][0-9]{2,3}\z)"));
    return pattern;
}

const QRegularExpression& dateRegExp()
{
    // Checks ranges only: 31/02/2024 passes here and needs a calendar check.
    static const QRegularExpression pattern(QStringLiteral(R"(^(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2])/(\d{4})\z)"));
    return pattern;
}

const QRegularExpression& numberRegExp()
{
    static const QRegularExpression pattern(QStringLiteral("[0-9]"));
    return pattern;
}

bool matches(const QRegularExpression& pattern, const QString& text)
{
    return pattern.match(text).hasMatch();
}

} // namespace halix
