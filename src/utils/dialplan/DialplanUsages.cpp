/*
 * Searches a configuration document for the places that name a given dialplan and builds one row
 * for each hit. The row order is the order of the blocks in scan, and within a block that of the
 * document's own list. Names are compared exactly, case included.
 */
#include "utils/dialplan/DialplanUsages.h"

#include "i18n/Translation.h"

namespace halix {

bool DialplanUsages::isFixedOverflow(const QString& noAnswer)
{
    // These words share the noAnswer field with dialplan names. A dialplan called "Hangup" is
    // therefore not reported for a user whose overflow is "Hangup", though it still is when
    // forceDialplan names it.
    return noAnswer == QLatin1String("VoiceMail") || noAnswer == QLatin1String("Hangup") ||
           noAnswer == QLatin1String("mobile") || noAnswer == QLatin1String("second");
}

QList<DialplanUsage> DialplanUsages::scan(const models::AccountConfig& document, const QString& name)
{
    QList<DialplanUsage> rows;
    const QString global = QStringLiteral("global");
    // The two global rows carry a translation key as it stands and set the flag; the other rows
    // carry finished text and leave it false.
    if (document.globalConfig.execBeforeOutgoingCall == name)
        rows.append({global, QStringLiteral("global.dialplan_before_outgoing_call"), true});
    if (document.globalConfig.execAfterOutgoingCall == name)
        rows.append({global, QStringLiteral("global.dialplan_after_outgoing_call"), true});

    const QString users = QStringLiteral("users");
    for (const models::User& user : document.users.allUsers) {
        const QString who = user.name + QLatin1Char(' ') + user.firstname + QStringLiteral(" - ");
        // The two tests are independent, so one user can give two rows.
        if (user.forceDialplan == name)
            rows.append({users, who + getTranslation(QStringLiteral("users.force_dialplan")), false});
        if (!isFixedOverflow(user.noAnswer) && user.noAnswer == name)
            rows.append({users, who + getTranslation(QStringLiteral("users.overflow")), false});
    }

    for (const models::IncomingRoute& route : document.incomingRoutes.allRoutes)
        if (route.dialplan == name)
            rows.append({QStringLiteral("inbound_routes"), route.label, false});

    for (const models::InternalCode& code : document.internalCodes.allCodes)
        if (code.dialplan == name)
            rows.append(
                {QStringLiteral("internal_codes"),
                 code.code + QStringLiteral(" - ") + getTranslation(QStringLiteral("internal_codes.additional_codes")),
                 false});
    return rows;
}

} // namespace halix
