/*
 * Declares a widget that is built from a detail panel and one device record and takes later
 * records through refresh. The getters hand out its controls, so other code can read or drive them
 * directly, while the panel reference links the widget back to its host.
 */
#pragma once

#include "models/Device.h"

#include <QWidget>

namespace halix::ui {

// Only pointers to these types appear here, so declarations are enough. A file that calls into a
// control must include that control's own header.
class ClipboardButton;
class DeviceDetailPanel;
class OrvoContainer;
class OrvoSwitch;
class OrvoTextField;
template <class T> class OrvoCombobox;

// The driver tab of a device: driver, MSISDN, MAC, comment, SIP password and network.
// Controls show or hide with the driver kind.
class DeviceDriverFields : public QWidget
{
public:
    DeviceDriverFields(DeviceDetailPanel& panel, const models::Device& device, QWidget* parent = nullptr);

    void refresh(const models::Device& device);

    // The getters are const, yet the controls they return can still be changed.
    OrvoCombobox<QString>* driverField() const { return m_driver; }
    OrvoCombobox<QString>* msisdnField() const { return m_msisdn; }
    OrvoCombobox<QString>* macChoice() const { return m_macChoice; }
    OrvoTextField* macText() const { return m_macText; }
    OrvoSwitch* customMacSwitch() const { return m_customMac; }
    OrvoTextField* commentField() const { return m_comment; }
    OrvoTextField* passwordField() const { return m_password; }
    OrvoTextField* vlanField() const { return m_vlan; }
    OrvoSwitch* dhcpSwitch() const { return m_dhcp; }
    OrvoTextField* ipField() const { return m_ip; }
    OrvoTextField* gatewayField() const { return m_gateway; }
    OrvoTextField* subnetField() const { return m_subnet; }
    OrvoTextField* dnsField() const { return m_dns; }
    void confirmPasswordReset();

private:
    void refreshChoices(const models::Device& device);
    void fitMacRow();

    // Held by reference, so the panel must outlive this widget.
    DeviceDetailPanel& m_panel;
    // The pointers have no default value: the constructor has to set each one before a getter or
    // refresh reads it.
    OrvoCombobox<QString>* m_driver;
    OrvoCombobox<QString>* m_msisdn;
    QWidget* m_macRow;
    OrvoCombobox<QString>* m_macChoice;
    OrvoTextField* m_macText;
    OrvoSwitch* m_customMac;
    OrvoTextField* m_comment;
    OrvoTextField* m_password;
    ClipboardButton* m_passwordCopy;
    OrvoTextField* m_vlan;
    OrvoSwitch* m_dhcp;
    OrvoTextField* m_ip;
    OrvoTextField* m_gateway;
    OrvoTextField* m_subnet;
    OrvoTextField* m_dns;
    OrvoContainer* m_network;
    OrvoContainer* m_addresses;
    quint64 m_reportedGeneration = 0;
};

} // namespace halix::ui
