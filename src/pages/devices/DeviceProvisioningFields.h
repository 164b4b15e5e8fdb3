#pragma once

#include "models/Device.h"

#include <QWidget>

namespace halix::ui {

class ClipboardButton;
class DeviceDetailPanel;
class LabeledActionButton;
class OrvoSwitch;
class OrvoTextField;
template <class T> class OrvoCombobox;

// The voice provisioning tab of a hardware phone: DTMF mode, transport, call options, the
// provisioning link and the zero-touch registration of this phone.
class DeviceProvisioningFields : public QWidget
{
public:
    DeviceProvisioningFields(DeviceDetailPanel& panel, const models::Device& device, QWidget* parent = nullptr);

    void refresh(const models::Device& device);

    OrvoCombobox<QString>* dtmfField() const { return m_dtmf; }
    OrvoCombobox<QString>* transportField() const { return m_transport; }
    OrvoTextField* linkField() const { return m_link; }
    LabeledActionButton* registerButton() const { return m_register; }
    LabeledActionButton* removeButton() const { return m_remove; }

    // The link the field shows: the provisioning address of the device, or the translated
    // "devices.driver_not_found" when the loaded catalogue lacks its driver.
    QString linkText(const models::Device& device) const;

private:
    DeviceDetailPanel& m_panel;
    OrvoCombobox<QString>* m_dtmf;
    OrvoCombobox<QString>* m_transport;
    OrvoSwitch* m_reinvite;
    OrvoSwitch* m_nat;
    OrvoSwitch* m_video;
    OrvoTextField* m_link;
    ClipboardButton* m_linkCopy;
    LabeledActionButton* m_register;
    LabeledActionButton* m_remove;
    mutable quint64 m_reportedGeneration = 0;
};

} // namespace halix::ui
