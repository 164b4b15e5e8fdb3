/*
 * Collects the MAC addresses that go with one driver, scanning devices before hotel lines so that
 * the result keeps that order.
 */
#include "utils/mac/MacUtils.h"

namespace halix {

using namespace models;

QStringList MacUtils::findAllMacs(const AccountConfig& document, const QString& driver, const QString& mac)
{
    QStringList macs;
    if (!mac.isEmpty())
        macs.append(mac);
    const QString wanted = driver.toLower();
    const auto add = [&](const QString& recordDriver, const QString& recordMac) {
        if (recordMac.isEmpty() || recordDriver.toLower() != wanted)
            return;
        const QString lower = recordMac.toLower();
        // The comparison is case-sensitive: a `mac` given as "AA" stays first and a record's "aa"
        // still joins the list.
        if (!macs.contains(lower))
            macs.append(lower);
    };
    for (const Device& device : document.devices.allDevices)
        add(device.driver, device.mac);
    for (const Room& room : document.hotelRoom.allRooms)
        add(room.driver, room.mac);
    return macs;
}

} // namespace halix
