/*
 * Builds the SDA choices of an incoming route and applies edits to copies of the caller's values,
 * so the result has to be stored by the caller.
 */
#include "utils/site/InboundRoutesUtils.h"

#include <QSet>

namespace halix {

QStringList InboundRoutesUtils::offeredSdas(const QList<models::SDA>& all, const QList<models::User>& users,
                                            const QList<models::Room>& rooms)
{
    QSet<QString> used;
    used.reserve(users.size() + rooms.size());
    for (const models::User& user : users)
        if (!user.sdaIn.isEmpty())
            used.insert(user.sdaIn);
    for (const models::Room& room : rooms)
        if (!room.sda.isEmpty())
            used.insert(room.sda);
    QStringList offered;
    offered.reserve(all.size());
    for (const models::SDA& sda : all)
        if (!used.contains(sda.number))
            offered.append(sda.number);
    return offered;
}

QStringList InboundRoutesUtils::toggleSda(QStringList held, const QString& number)
{
    // removeAll also drops repeats of the number, so one untick is enough. A newly ticked number
    // goes last.
    if (held.contains(number))
        held.removeAll(number);
    else
        held.append(number);
    return held;
}

models::IncomingRoute InboundRoutesUtils::withType(models::IncomingRoute route, const QString& type)
{
    route.type = type;
    // Switching to another type and back leaves the dialplan empty, since the earlier name is not
    // kept.
    if (type != QStringLiteral("DialPlan"))
        route.dialplan.clear();
    return route;
}

} // namespace halix
