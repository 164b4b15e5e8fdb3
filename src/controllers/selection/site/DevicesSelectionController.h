#pragma once

#include "controllers/selection/SelectionController.h"
#include "controllers/site/devices/DevicesController.h"

#include <optional>

namespace halix {

// The device selected on the devices page, held by `name` (never `sip`, which a driver change
// rewrites); the record is read from the current list.
class DevicesSelectionController : public SelectionController<QString>
{
public:
    explicit DevicesSelectionController(state::Container& container)
        : m_devices(container.get(devicesControllerProvider)), m_keepDevices(m_devices.listen([] {}))
    {}

    // Selects `device`; selecting the selected device again clears the selection.
    void selectDevice(const models::Device& device) { toggle(device.name); }

    // The first device of the list named like the selection; none without a selection or
    // when no record has that name.
    std::optional<models::Device> selectedDevice() const
    {
        if (!hasSelection())
            return std::nullopt;
        for (const models::Device& device : m_devices.devices())
            if (device.name == *get())
                return device;
        return std::nullopt;
    }

    // Replaces the first record named like `device` and writes the list; a name that no
    // record has writes nothing. The selection is not touched.
    void updateState(const models::Device& device)
    {
        QList<models::Device> devices = m_devices.devices();
        for (qsizetype i = 0; i < devices.size(); ++i)
            if (std::as_const(devices)[i].name == device.name) {
                devices[i] = device;
                m_devices.updateState(std::move(devices));
                return;
            }
    }

private:
    DevicesController& m_devices;
    state::Subscription m_keepDevices; // the devices holder lives as long as the selection
};

inline const state::Provider<DevicesSelectionController> devicesSelectionControllerProvider{
    .name = "devicesSelectionController",
    .create = [](state::Container& c) { return std::make_unique<DevicesSelectionController>(c); }};

} // namespace halix
