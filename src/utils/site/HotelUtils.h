#pragma once

#include "models/Room.h"
#include "models/SDA.h"

#include <QList>
#include <QStringList>

namespace halix {

class HotelUtils
{
public:
    // The smallest positive number that no room uses.
    static qint64 firstFreeRoomNumber(const QList<models::Room>& rooms);

    // Whether one more room fits: refused when rooms / 2 + users >= limit, with the exact half.
    static bool canAddRoom(qsizetype rooms, qsizetype users, qint64 limit);

    // Extensions in use: users + rooms / 2 rounded half away from zero.
    static qint64 extensionsInUse(qsizetype rooms, qsizetype users);

    // The SDA numbers offered to the room numbered `number`: every number of `all`, in order,
    // that no other room (judged by `number`) holds as its `sda`.
    static QStringList offeredRoomSdas(const QList<models::SDA>& all, const QList<models::Room>& rooms, qint64 number);
};

} // namespace halix
