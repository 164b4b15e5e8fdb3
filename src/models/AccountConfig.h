#pragma once

#include "models/ContactGroup.h"
#include "models/Device.h"
#include "models/GlobalAccountConfig.h"
#include "models/Group.h"
#include "models/HotelRoom.h"
#include "models/IncomingRoute.h"
#include "models/InternalCode.h"
#include "models/MacInfo.h"
#include "models/User.h"
#include "models/dialplan/Dialplans.h"
#include "models/json/Record.h"

#include <QByteArray>
#include <QString>

namespace halix::models {

// The whole configuration of one PBX site.
struct AccountConfig
{
    QString context;
    Devices devices;
    Users users;
    Groups groups;
    GlobalAccountConfig globalConfig;
    IncomingRoutes incomingRoutes;
    InternalCodes internalCodes;
    json::OrderedTextMap functionKeys;
    Dialplans dialplans;
    HotelRoom hotelRoom;
    MacDrivers macDrivers;
    ContactGrps contactGrps;

    static const json::Fields<AccountConfig>& jsonFields();

    // Reads a whole document from its bytes; throws json::ReadError naming the fault.
    static AccountConfig fromBytes(const QByteArray& bytes);
    // The document as the server receives it.
    QByteArray toBytes() const;

    bool operator==(const AccountConfig&) const = default;
};

} // namespace halix::models
