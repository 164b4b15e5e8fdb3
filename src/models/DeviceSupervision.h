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

    // Reads one message; throws json::ReadError when it is not a JSON object or a key has the
    // wrong type.
    static DeviceSupervision fromText(const QString& text);

    // The state the event shows: Unknown without a status.
    DeviceStatus deviceStatus() const { return status ? deviceStatusFromNumber(*status) : DeviceStatus::Unknown; }

    bool operator==(const DeviceSupervision&) const = default;
};

} // namespace halix::models
