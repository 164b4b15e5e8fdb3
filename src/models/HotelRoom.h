#pragma once

#include "models/Room.h"
#include "models/json/Record.h"

#include <QList>
#include <QString>

namespace halix::models {

// The hotel section of a site: settings shared by the rooms, and the room lines.
struct HotelRoom
{
    bool needCheckIn = false;
    QString roomSda;
    qint64 ringTime = 0;
    QString overflow;
    QList<Room> allRooms;
    QList<json::OrderedTextMap> services;

    static const json::Fields<HotelRoom>& jsonFields();

    bool operator==(const HotelRoom&) const = default;
};

} // namespace halix::models
