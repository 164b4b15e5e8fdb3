/*
 * Binds the JSON keys of the hotel section to its members; the room list is under "allRoms", a
 * spelling that must stay as the key is matched by it.
 */
#include "models/HotelRoom.h"

namespace halix::models {

using namespace json;

const Fields<HotelRoom>& HotelRoom::jsonFields()
{
    static const Fields<HotelRoom> f{
        required("needCheckIn", &HotelRoom::needCheckIn), required("roomSda", &HotelRoom::roomSda),
        required("ringTime", &HotelRoom::ringTime),       required("overflow", &HotelRoom::overflow),
        required("allRoms", &HotelRoom::allRooms),        carried(required("services", &HotelRoom::services)),
    };
    return f;
}

} // namespace halix::models
