/*
 * Translates DTMF modes and supervision status numbers to and from enum values and texts, and
 * binds the JSON keys of a device to its members. The label of a DTMF mode is the one source of
 * its text: the wire value is that label in lower case, and parsing compares with the wire values.
 * A status number goes through one switch to become an enum value, and a second switch turns that
 * value into a translation key.
 */
#include "models/Device.h"

namespace halix::models {

using namespace json;

// Derived from the label, so INBAND gives "inband"; changing a label also changes the wire value
// and what dtmfModeFromValue accepts.
QString getDTMFModeValue(DTMFMode mode)
{
    return getDTMFModeLabel(mode).toLower();
}

QString getDTMFModeLabel(DTMFMode mode)
{
    switch (mode) {
    case DTMFMode::RFC2833:
        return QStringLiteral("RFC2833");
    case DTMFMode::INFO:
        return QStringLiteral("INFO");
    case DTMFMode::INBAND:
        return QStringLiteral("INBAND");
    }
    // Reached just for a number cast to DTMFMode that is no member; the result is then a null
    // text.
    return {};
}

// Compares exactly, so "info" gives INFO while "INFO" or an empty text gives none. A new mode must
// also be added to the list in the loop, or its value is never recognised.
std::optional<DTMFMode> dtmfModeFromValue(const QString& value)
{
    for (auto mode : {DTMFMode::RFC2833, DTMFMode::INFO, DTMFMode::INBAND})
        if (getDTMFModeValue(mode) == value)
            return mode;
    return std::nullopt;
}

// The numbers are not the enum's own values: 10 maps to SoftphoneZZZ, which is the member numbered
// 9, so a cast cannot replace this switch. 0, 9, negative and larger numbers give Unknown.
DeviceStatus deviceStatusFromNumber(qint64 status)
{
    switch (status) {
    case 1:
        return DeviceStatus::NotInUse;
    case 2:
        return DeviceStatus::InUse;
    case 3:
        return DeviceStatus::Busy;
    case 4:
        return DeviceStatus::Invalid;
    case 5:
        return DeviceStatus::Unavailable;
    case 6:
        return DeviceStatus::Ringing;
    case 7:
        return DeviceStatus::RingingInUse;
    case 8:
        return DeviceStatus::OnHold;
    case 10:
        return DeviceStatus::SoftphoneZZZ;
    default:
        return DeviceStatus::Unknown;
    }
}

// Gives a key, not text to show. Some keys differ from the member names: NotInUse is "idle" and
// Unavailable is "not_initialized".
QString deviceStatusLabelKey(DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::Unknown:
        return QStringLiteral("supervision.unknown");
    case DeviceStatus::NotInUse:
        return QStringLiteral("supervision.idle");
    case DeviceStatus::InUse:
        return QStringLiteral("supervision.in_use");
    case DeviceStatus::Busy:
        return QStringLiteral("supervision.busy");
    case DeviceStatus::Invalid:
        return QStringLiteral("supervision.invalid");
    case DeviceStatus::Unavailable:
        return QStringLiteral("supervision.not_initialized");
    case DeviceStatus::Ringing:
        return QStringLiteral("supervision.ringing");
    case DeviceStatus::RingingInUse:
        return QStringLiteral("supervision.ringing_in_use");
    case DeviceStatus::OnHold:
        return QStringLiteral("supervision.on_hold");
    case DeviceStatus::SoftphoneZZZ:
        return QStringLiteral("supervision.softphone_zzz");
    }
    return {};
}

// Some keys differ from their members in spelling, such as "Name" and "activate", so a member can
// be renamed here but its key cannot without changing the format. The table is built on the first
// call and the same one is returned afterwards.
const Fields<Device>& Device::jsonFields()
{
    static const Fields<Device> f{
        carried(required("ipui", &Device::ipui)),
        carried(required("ipei", &Device::ipei)),
        required("Name", &Device::name),
        optional("msisdn", &Device::msisdn),
        required("label", &Device::label),
        required("activate", &Device::activated),
        required("sip", &Device::sip),
        secret(required("password", &Device::password)),
        carried(required("connectionType", &Device::connectionType)),
        required("transport", &Device::transport),
        required("dtmf", &Device::dtmf),
        required("nat", &Device::nat),
        required("video", &Device::video),
        required("canReinvite", &Device::canReinvite),
        carried(required("rtpCypher", &Device::rtpCypher)),
        required("driver", &Device::driver),
        required("mac", &Device::mac),
        carried(required("macID", &Device::macID)),
        required("useDHCP", &Device::useDHCP),
        required("ip", &Device::ip),
        required("netMask", &Device::netMask),
        required("gateway", &Device::gateway),
        required("dns", &Device::dns),
        required("vlan", &Device::vlan),
        carried(required("portBorne", &Device::portBorne)),
        carried(required("isHotel", &Device::isHotel)),
    };
    return f;
}

// Zero means the same `sip`, not equal devices: operator== compares the other members too.
int Device::compareTo(const Device& other) const
{
    return QString::compare(sip, other.sip, Qt::CaseSensitive);
}

const Fields<Devices>& Devices::jsonFields()
{
    static const Fields<Devices> f{required("AllDevices", &Devices::allDevices)};
    return f;
}

} // namespace halix::models
