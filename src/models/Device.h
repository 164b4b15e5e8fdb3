#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>

#include <optional>

namespace halix::models {

// DTMF modes of a device; the wire value is the member's name in lower case.
enum class DTMFMode { RFC2833, INFO, INBAND };

QString getDTMFModeValue(DTMFMode mode);
// The label shown for a mode, untranslated ("RFC2833").
QString getDTMFModeLabel(DTMFMode mode);
std::optional<DTMFMode> dtmfModeFromValue(const QString& value);

// Live state of a device, from the numeric status of the supervision events.
enum class DeviceStatus {
    Unknown,
    NotInUse,
    InUse,
    Busy,
    Invalid,
    Unavailable,
    Ringing,
    RingingInUse,
    OnHold,
    SoftphoneZZZ,
};

DeviceStatus deviceStatusFromNumber(qint64 status);
QString deviceStatusLabelKey(DeviceStatus status);

// One SIP endpoint of the site.
struct Device
{
    QString ipui;
    QString ipei;
    QString name;
    std::optional<QString> msisdn;
    QString label;
    bool activated = false;
    QString sip;
    QString password;
    QString connectionType;
    QString transport;
    QString dtmf;
    bool nat = false;
    bool video = false;
    bool canReinvite = false;
    bool rtpCypher = false;
    QString driver;
    QString mac;
    QString macID;
    bool useDHCP = false;
    QString ip;
    QString netMask;
    QString gateway;
    QString dns;
    QString vlan;
    qint64 portBorne = 0;
    bool isHotel = false;
    // True while the MAC address is typed by hand; never read nor written.
    bool customMac = false;

    static const json::Fields<Device>& jsonFields();

    // By `sip`, character by character ("SIP_x_10" before "SIP_x_9").
    int compareTo(const Device& other) const;

    bool operator==(const Device&) const = default;
};

struct Devices
{
    QList<Device> allDevices;

    static const json::Fields<Devices>& jsonFields();
    bool operator==(const Devices&) const = default;
};

} // namespace halix::models
