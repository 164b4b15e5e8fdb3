#pragma once

#include "models/Device.h"
#include "models/json/Record.h"

#include <QString>

#include <optional>

namespace halix::models {

// One event of the supervision websocket; every key is optional.
struct DeviceSupervision
{
    std::optional<QString> event;
    std::optional<QString> device;
    std::optional<qint64> status; // a JSON number, truncated to an integer
    std::optional<QString> action;
    std::optional<QString> result;

    static const json::Fields<DeviceSupervision>& jsonFields();

    struct Reading;
    // Reads one message. A message that is not a JSON object, or whose key has the wrong type,
    // is refused without an exception, so that a flood of them costs little.
    static Reading fromText(const QString& text);

    // The state the event shows: Unknown without a status.
    DeviceStatus deviceStatus() const { return status ? deviceStatusFromNumber(*status) : DeviceStatus::Unknown; }

    bool operator==(const DeviceSupervision&) const = default;
};

// One message read: the event, or why the message is none.
struct DeviceSupervision::Reading
{
    std::optional<DeviceSupervision> event;
    QString refusal;
};

} // namespace halix::models
