/*
 * Works out room numbers, room capacity and free SDA numbers from the lists passed in, keeping no
 * state between calls.
 */
#include "utils/site/HotelUtils.h"

#include <QSet>

namespace halix {

using models::Room;

qint64 HotelUtils::firstFreeRoomNumber(const QList<Room>& rooms)
{
    QSet<qint64> taken;
    taken.reserve(rooms.size());
    for (const Room& room : rooms)
        taken.insert(room.number);
    // The search stops at the first gap: rooms 1, 2 and 4 give 3, and no rooms give 1.
    qint64 n = 1;
    while (taken.contains(n))
        ++n;
    return n;
}

bool HotelUtils::canAddRoom(qsizetype rooms, qsizetype users, qint64 limit)
{
    // rooms / 2 + users < limit, in whole numbers.
    return qint64(rooms) + 2 * qint64(users) < 2 * limit;
}

qint64 HotelUtils::extensionsInUse(qsizetype rooms, qsizetype users)
{
    // Adding 1 before halving rounds an odd count up: 3 rooms and 2 users give 2 + 2 = 4.
    return qint64(users) + (qint64(rooms) + 1) / 2;
}

QStringList HotelUtils::offeredRoomSdas(const QList<models::SDA>& all, const QList<Room>& rooms, qint64 number)
{
    QSet<QString> used;
    for (const Room& room : rooms)
        if (room.number != number && !room.sda.isEmpty())
            used.insert(room.sda);
    QStringList offered;
    for (const models::SDA& sda : all)
        if (!used.contains(sda.number))
            offered.append(sda.number);
    return offered;
}

} // namespace halix
