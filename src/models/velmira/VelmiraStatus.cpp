/*
 * Joins the status fields into one text, where an absent session or old dialplan is written as
 * null.
 */
#include "models/velmira/VelmiraStatus.h"

namespace halix {

namespace {
QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

QString VelmiraStatus::toString() const
{
    // The user's request goes in without quotes or escapes, so a comma or brace in it looks like
    // part of the surrounding form.
    return QStringLiteral("VelmiraStatus{sessionID: ") + sessionID.value_or(QStringLiteral("null")) +
           QStringLiteral(", isOpened: ") + flag(isOpened) + QStringLiteral(", userRequest: ") + userRequest +
           QStringLiteral(", oldDialplan: ") + (oldDialplan ? oldDialplan->name : QStringLiteral("null")) +
           QStringLiteral(", talkingMode: ") + flag(talkingMode) + QStringLiteral(", isWaiting: ") + flag(isWaiting) +
           QStringLiteral(", dialplanPropositionMode: ") + flag(dialplanPropositionMode) +
           QStringLiteral(", errorMode : ") + flag(errorMode) + QStringLiteral("}");
}

} // namespace halix
