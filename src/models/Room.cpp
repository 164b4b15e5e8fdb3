/*
 * Describes a room's JSON form, with `pass` marked secret and macID, port and isLocal marked
 * carried, and orders rooms by their sip text.
 */
#include "models/Room.h"

namespace halix::models {

using namespace json;

const Fields<Room>& Room::jsonFields()
{
    static const Fields<Room> f{
        required("number", &Room::number),
        required("language", &Room::language),
        required("sip", &Room::sip),
        secret(required("pass", &Room::pass)),
        required("driver", &Room::driver),
        required("mac", &Room::mac),
        carried(required("macID", &Room::macID)),
        required("affName", &Room::affName),
        required("sda", &Room::sda),
        carried(required("port", &Room::port)),
        carried(required("isLocal", &Room::isLocal)),
    };
    return f;
}

int Room::compareTo(const Room& other) const
{
    // Zero means only that both sip texts are equal; operator== may still find the rooms different
    // in another field.
    return QString::compare(sip, other.sip, Qt::CaseSensitive);
}

} // namespace halix::models
