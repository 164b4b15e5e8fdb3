#pragma once

#include "models/IncomingRoute.h"
#include "models/Room.h"
#include "models/SDA.h"
#include "models/User.h"

#include <QList>
#include <QStringList>

namespace halix {

class InboundRoutesUtils
{
public:
    // The SDA numbers a route may take: every number of `all`, in order, except the users'
    // incoming numbers and the rooms' numbers. Numbers of other routes stay offered.
    static QStringList offeredSdas(const QList<models::SDA>& all, const QList<models::User>& users,
                                   const QList<models::Room>& rooms);

    // `held` with `number` ticked or unticked; a held number that is not offered stays.
    static QStringList toggleSda(QStringList held, const QString& number);

    // The route with its action set: any type but "DialPlan" also clears `dialplan`.
    static models::IncomingRoute withType(models::IncomingRoute route, const QString& type);
};

} // namespace halix
