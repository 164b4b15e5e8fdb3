/*
 * Builds the provisioning controls of one device and writes each user change back into the device
 * through the detail panel's edit. Values travel the other way through refresh, which puts a newer
 * record into the same controls. The link is derived rather than edited: it is computed from the
 * driver catalogue, the API address, the site document and the device's MAC, and shared by the
 * read-only field and its copy button. The two zero-touch buttons start a detached coroutine for
 * the device shown at the time of the tap.
 */
#include "pages/devices/DeviceProvisioningFields.h"

#include "components/Buttons.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoContainer.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/WidgetDevicesDialogs.h"
#include "components/WidgetUtils.h"
#include "constants/Api.h"
#include "controllers/DomainController.h"
#include "controllers/site/devices/DevicesController.h"
#include "controllers/site/devices/DriversResumeController.h"
#include "pages/devices/DeviceDetailPanel.h"
#include "utils/Console.h"
#include "utils/Tasks.h"
#include "utils/devices/DeviceFormUtils.h"

#include <QVBoxLayout>

namespace halix::ui {

using models::Device;

namespace {

// The dialogs and the SIP account are taken by value, so the coroutine owns them while it is
// suspended. The container is a raw pointer and must outlive the call.
QCoro::Task<> confirmOne(state::Container* root, std::shared_ptr<DevicesDialogs> dialogs, ZeroTouchCall call,
                         QString sip)
{
    auto running = root->get(devicesControllerProvider).confirmZeroTouch(std::move(dialogs), call, std::move(sip));
    co_await std::move(running);
}

} // namespace

// Each control gets its starting value when it is created, before its signal is connected, so
// filling the tab does not edit the device.
DeviceProvisioningFields::DeviceProvisioningFields(DeviceDetailPanel& panel, const Device& device, QWidget* parent)
    : QWidget(parent), m_panel(panel)
{
    setObjectName(QStringLiteral("deviceProvisioningTab"));
    DeviceDetailPanel* owner = &panel;
    OrvoCombobox<QString>::Values modes;
    // The first part of each pair is the value stored in the device, the second the label shown
    // for it.
    for (models::DTMFMode mode : {models::DTMFMode::RFC2833, models::DTMFMode::INFO, models::DTMFMode::INBAND})
        modes.append({models::getDTMFModeValue(mode), ComboboxValue::Simple(models::getDTMFModeLabel(mode))});
    m_dtmf = OrvoCombobox<QString>::Standard(modes, QStringLiteral("devices.dtmf_mode"), device.dtmf, true,
                                             std::nullopt, false);
    m_dtmf->setObjectName(QStringLiteral("deviceDtmf"));
    connect(m_dtmf, &ComboboxField::changed, this, [this, owner] {
        // A combobox without a value leaves the device as it is.
        if (const std::optional<QString>& mode = m_dtmf->value())
            owner->edit([&](Device& d) { d.dtmf = *mode; });
    });
    m_transport = OrvoCombobox<QString>::Standard(
        {{QStringLiteral("tcp"), ComboboxValue::Simple(QStringLiteral("TCP"))},
         {QStringLiteral("tls"), ComboboxValue::Simple(QStringLiteral("TLS"))},
         {QStringLiteral("udp"), ComboboxValue::Simple(QStringLiteral("UDP"))}},
        QStringLiteral("devices.provisioning_protocol"), device.transport, true, std::nullopt, false);
    m_transport->setObjectName(QStringLiteral("deviceTransport"));
    connect(m_transport, &ComboboxField::changed, this, [this, owner] {
        if (const std::optional<QString>& transport = m_transport->value())
            owner->edit([&](Device& d) { d.transport = *transport; });
    });
    // One helper serves the three switches; the member pointer picks the field. With &Device::nat,
    // toggled(true) ends in d.nat = true.
    auto flag = [this, owner](const QString& label, bool value, bool Device::*member) {
        auto* flagSwitch = new OrvoSwitch(label, value);
        // The handler copies the member pointer because it runs long after this helper has
        // returned.
        connect(flagSwitch, &OrvoSwitch::toggled, this,
                [owner, member](bool on) { owner->edit([&](Device& d) { d.*member = on; }); });
        return flagSwitch;
    };
    m_reinvite = flag(QStringLiteral("devices.allow_reinvite"), device.canReinvite, &Device::canReinvite);
    m_nat = flag(QStringLiteral("devices.enable_nat"), device.nat, &Device::nat);
    m_video = flag(QStringLiteral("devices.enable_video"), device.video, &Device::video);

    const QString link = linkText(device);
    m_linkCopy = new ClipboardButton(panel.context().container(), false, link);
    OrvoTextField::Options linkOptions;
    linkOptions.readOnly = true;
    linkOptions.tailWidgets = {m_linkCopy};
    m_link = OrvoTextField::Standard(link, QStringLiteral("devices.provisioning_link"), linkOptions);
    m_link->setObjectName(QStringLiteral("deviceProvisioningLink"));

    // The handler below outlives the constructor, so it copies these pointers. The QPointer turns
    // null if the window is destroyed first.
    state::Container* root = &panel.context().container();
    QPointer<QWidget> window = panel.context().window;
    auto open = [root, window, owner](ZeroTouchCall call) {
        // Asks the panel at tap time instead of using the constructor's device, so the SIP account
        // is the current one. With no device shown, the tap does nothing.
        const std::optional<Device> shown = owner->current();
        if (!shown)
            return;
        startDetached(confirmOne(root, std::make_shared<WidgetDevicesDialogs>(window), call, shown->sip));
    };
    m_register =
        new LabeledActionButton(QStringLiteral("devices.register_rps"), true, Icon::check, color(colors::primary));
    connect(m_register, &LabeledActionButton::tapped, this, [open] { open(ZeroTouchCall::RegisterPhone); });
    m_register->setObjectName(QStringLiteral("registerPhoneButton"));
    m_remove = new LabeledActionButton(QStringLiteral("devices.remove_rps"), true, Icon::trash, color(colors::error));
    connect(m_remove, &LabeledActionButton::tapped, this, [open] { open(ZeroTouchCall::UnregisterPhone); });
    m_remove->setObjectName(QStringLiteral("removePhoneButton"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabUtils::getTabContent({new OrvoContainer({m_dtmf, m_transport}),
                                               new OrvoContainer({m_reinvite, m_nat, m_video}),
                                               new OrvoContainer({m_link, m_register, m_remove})}));
}

// The label stays empty while the catalogue is loading or has failed, and the link is still built
// without it. If the API address cannot be formed, the result is an empty string.
QString DeviceProvisioningFields::linkText(const Device& device) const
{
    state::Container& ref = m_panel.context().container();
    const auto& catalogue = ref.get(driversResumeControllerProvider);
    const auto& loaded = catalogue.get();
    QString label;
    if (loaded.error) {
        // Refreshing calls this method again and again, so a failure is logged once per
        // generation. An error in generation 3 is written on the first call and skipped on later
        // ones, until another generation fails.
        if (m_reportedGeneration != loaded.generation) {
            m_reportedGeneration = loaded.generation;
            Console::write(QStringLiteral("DevicesPageDetailsDriver getDriverFields : ") + *loaded.error);
        }
    } else if (loaded.value && !loaded.loading) {
        // Only a finished load can show that a driver is missing, so the lookup waits for it.
        // Otherwise the field would claim an unknown driver during a reload.
        const auto entry = catalogue.getDriver(device.driver);
        if (!entry)
            return translate(QStringLiteral("devices.driver_not_found"));
        label = entry->label;
    }
    const auto document = m_panel.document();
    QUrl base;
    // An exception from here must not reach the constructor or refresh, which both call this
    // method.
    try {
        base = kApiUrl(ref.get(domainControllerProvider).get());
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("DevicesPageDetailsDriver getDriverFields : ") + QString::fromUtf8(e.what()));
        return {};
    }
    // Without a site document, the link is built with an empty context.
    return DeviceFormUtils::provisioningLink(base, document ? document->context : QString(), device.mac, label);
}

// Reuses the existing controls instead of building new ones.
void DeviceProvisioningFields::refresh(const Device& device)
{
    m_dtmf->setValue(device.dtmf);
    m_transport->setValue(device.transport);
    m_reinvite->setValue(device.canReinvite);
    m_nat->setValue(device.nat);
    m_video->setValue(device.video);
    // The link depends on the MAC and the driver, so it is computed again. The field and the copy
    // button must get the same text, or the button would copy a link other than the one shown.
    const QString link = linkText(device);
    m_link->setValue(link);
    m_linkCopy->setTextToCopy(link);
}

} // namespace halix::ui
