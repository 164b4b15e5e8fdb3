/*
 * Edits a device's driver, number, MAC address, comment, password and network settings. Each edit
 * goes through the panel and leaves the other widgets alone; refresh, called by the panel, then
 * brings the held device back, refilling the choices, setting the values and deciding which rows
 * are visible. The MAC address has two editors, a choice and a free text, of which one is shown
 * according to customMac. The constructor ends with refresh, so building and updating follow the
 * same rules.
 */
#include "pages/devices/DeviceDriverFields.h"

#include "components/Buttons.h"
#include "components/DriverPicture.h"
#include "components/LanguageFollower.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoContainer.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/PasswordUtils.h"
#include "components/WidgetUtils.h"
#include "constants/Constants.h"
#include "controllers/AdminConfigController.h"
#include "controllers/site/devices/DriversResumeController.h"
#include "pages/devices/DeviceDetailPanel.h"
#include "utils/Console.h"
#include "utils/PasswordUtils.h"
#include "utils/devices/DeviceFormUtils.h"
#include "utils/mac/MacUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace halix::ui {

using models::Device;

namespace {

// Both the key of the entry added by hand in refreshChoices and the name skipped in the catalogue,
// so the two places must use the same value.
const QString kUnified = QStringLiteral("comunifié");

// The address and the custom switch share one field's width.
constexpr int kMacWidth = 236;
constexpr int kRowWidth = 450;

// Holds a function that builds a new line widget at each call, since a widget can have just one
// parent. The picture and text are captured by value because the calls come after this function
// returns.
ComboboxValue driverEntry(const QPixmap& picture, const QString& text, const QString& searchText)
{
    return ComboboxValue{[picture, text] {
                             auto* line = new QWidget;
                             auto* row = new QHBoxLayout(line);
                             row->setContentsMargins(0, 0, 0, 0);
                             row->setSpacing(8);
                             auto* box = new QLabel;
                             box->setFixedSize(24, 24);
                             if (!picture.isNull())
                                 box->setPixmap(picture);
                             row->addWidget(box);
                             row->addWidget(plainTextView(text), 1);
                             return line;
                         },
                         searchText, text};
}

} // namespace

DeviceDriverFields::DeviceDriverFields(DeviceDetailPanel& panel, const Device& device, QWidget* parent)
    : QWidget(parent), m_panel(panel)
{
    setObjectName(QStringLiteral("deviceDriverTab"));
    DeviceDetailPanel* owner = &panel;

    m_driver = OrvoCombobox<QString>::Standard({}, QStringLiteral("shared.driver"), device.driver);
    m_driver->setObjectName(QStringLiteral("deviceDriver"));
    connect(m_driver, &ComboboxField::changed, this, [this, owner] {
        // No value means no edit. withDriver returns a whole device, which replaces the old one,
        // so a change of driver can affect other fields too.
        if (const std::optional<QString>& driver = m_driver->value())
            owner->edit([&](Device& d) { d = DeviceFormUtils::withDriver(d, *driver); });
    });
    // An absent number is shown as the empty string, the key of the none entry; choosing that
    // entry stores an empty string, not an absent value.
    m_msisdn = OrvoCombobox<QString>::Standard({}, QStringLiteral("MSISDN"), device.msisdn.value_or(QString()), false);
    m_msisdn->setObjectName(QStringLiteral("deviceMsisdn"));
    connect(m_msisdn, &ComboboxField::changed, this, [this, owner] {
        if (const std::optional<QString>& number = m_msisdn->value())
            owner->edit([&](Device& d) { d.msisdn = *number; });
    });

    m_macRow = new QWidget;
    auto* macLine = new QHBoxLayout(m_macRow);
    macLine->setContentsMargins(0, 0, 0, 0);
    macLine->setSpacing(8);
    m_macChoice = OrvoCombobox<QString>::Standard({}, QStringLiteral("shared.mac"), device.mac, true, kMacWidth, false);
    m_macChoice->setObjectName(QStringLiteral("deviceMacChoice"));
    connect(m_macChoice, &ComboboxField::changed, this, [this, owner] {
        if (const std::optional<QString>& mac = m_macChoice->value())
            owner->edit([&](Device& d) { d.mac = *mac; });
    });
    OrvoTextField::Options macOptions;
    macOptions.width = kMacWidth;
    macOptions.validators = {macValidator()};
    m_macText = OrvoTextField::Standard(device.mac, QStringLiteral("shared.mac"), macOptions);
    m_macText->setObjectName(QStringLiteral("deviceMacText"));
    connect(m_macText, &OrvoFieldBase::changed, this,
            [owner](const QString& mac) { owner->edit([&](Device& d) { d.mac = mac; }); });
    m_customMac = new OrvoSwitch(QStringLiteral("shared.custom"), device.customMac);
    m_customMac->setObjectName(QStringLiteral("deviceCustomMac"));
    connect(m_customMac, &OrvoSwitch::toggled, this, [owner](bool on) {
        // Switching custom off clears the address, so the choice starts again at its empty entry;
        // switching it on keeps the address for the text field to show.
        owner->edit([&](Device& d) {
            d.customMac = on;
            if (!on)
                d.mac = QString();
        });
    });
    macLine->addWidget(m_macChoice);
    macLine->addWidget(m_macText);
    macLine->addWidget(m_customMac);
    fitMacRow();
    LanguageFollower::onChange(m_macRow, [this] { fitMacRow(); });

    OrvoTextField::Options commentOptions;
    commentOptions.mandatory = true;
    m_comment = OrvoTextField::Standard(device.label, QStringLiteral("devices.comment"), commentOptions);
    m_comment->setObjectName(QStringLiteral("deviceComment"));
    connect(m_comment, &OrvoFieldBase::changed, this,
            [owner](const QString& text) { owner->edit([&](Device& d) { d.label = text; }); });

    m_passwordCopy = new ClipboardButton(panel.context().container(), false, device.password);
    auto* reset =
        new ActionWidget(Icon::lock_rotation, color(colors::primary), QStringLiteral("shared.reset_password"));
    connect(reset, &ActionWidget::tapped, this, [this] { confirmPasswordReset(); });
    reset->setObjectName(QStringLiteral("resetPassword"));
    OrvoTextField::Options passwordOptions;
    // The text can't be typed over, so no changed handler is connected; a new password comes from
    // the reset action and returns through refresh.
    passwordOptions.readOnly = true;
    passwordOptions.obscureText = true;
    passwordOptions.tailWidgets = {reset, m_passwordCopy};
    m_password = OrvoTextField::Standard(device.password, QStringLiteral("shared.password"), passwordOptions);
    m_password->setObjectName(QStringLiteral("devicePassword"));

    OrvoTextField::Options vlanOptions;
    vlanOptions.validators = {[](const QString& text) { return DeviceFormUtils::vlanError(text); }};
    m_vlan = OrvoTextField::Standard(device.vlan, QStringLiteral("shared.vlan"), vlanOptions);
    m_vlan->setObjectName(QStringLiteral("deviceVlan"));
    connect(m_vlan, &OrvoFieldBase::changed, this, [owner](const QString& text) {
        owner->edit([&](Device& d) { d.vlan = DeviceFormUtils::vlanText(text); });
    });
    m_dhcp = new OrvoSwitch(QStringLiteral("devices.use_dhcp"), device.useDHCP);
    m_dhcp->setObjectName(QStringLiteral("deviceDhcp"));
    connect(m_dhcp, &OrvoSwitch::toggled, this, [owner](bool on) {
        owner->edit([&](Device& d) {
            d.useDHCP = on;
            // The four addresses are cleared in the same edit as the switch, so both changes land
            // together. Switching DHCP off restores nothing: the addresses start empty.
            if (on) {
                d.ip = QString();
                d.netMask = QString();
                d.gateway = QString();
                d.dns = QString();
            }
        });
    });

    // Builds one address field whose handler writes to the given member: with &Device::gateway it
    // sets d.gateway and nothing else. The handler copies owner and member, as the helper's own
    // frame is gone when it runs.
    auto address = [this, owner](const QString& value, const QString& label, QString Device::*member) {
        OrvoTextField::Options options;
        options.validators = {ipv4Validator()};
        auto* field = OrvoTextField::Standard(value, label, options);
        connect(field, &OrvoFieldBase::changed, this,
                [owner, member](const QString& text) { owner->edit([&](Device& d) { d.*member = text; }); });
        return field;
    };
    m_ip = address(device.ip, QStringLiteral("shared.ip"), &Device::ip);
    m_ip->setObjectName(QStringLiteral("deviceIp"));
    m_gateway = address(device.gateway, QStringLiteral("shared.gateway"), &Device::gateway);
    m_subnet = address(device.netMask, QStringLiteral("shared.subnet"), &Device::netMask);
    m_dns = address(device.dns, QStringLiteral("shared.dns"), &Device::dns);

    auto* first = new OrvoContainer({m_driver, m_msisdn, m_macRow, m_comment, m_password});
    m_network = new OrvoContainer({m_vlan, m_dhcp});
    m_addresses = new OrvoContainer({m_ip, m_gateway, m_subnet, m_dns});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabUtils::getTabContent({first, m_network, m_addresses}));
    // The combo boxes were built with empty lists; this call fills them and hides the rows that
    // don't apply to the driver.
    refresh(device);
}

void DeviceDriverFields::fitMacRow()
{
    // The switch takes the room its label needs, at least what the address leaves.
    const int spacing = m_macRow->layout()->spacing();
    // 450 less 236 and a spacing of 8 leaves 206. A label needing 150 gets 206 and the address
    // keeps 236; one needing 260 gets 260 and the address shrinks to 182.
    const int custom = std::max(kRowWidth - kMacWidth - spacing, m_customMac->minimumSizeHint().width());
    m_customMac->setFixedWidth(custom);
    m_macChoice->setMaximumWidth(kRowWidth - custom - spacing);
    m_macText->setMaximumWidth(kRowWidth - custom - spacing);
}

// Rebuilds the three lists from what is loaded at this moment. Each starts with an entry keyed by
// the empty string, so a device without a driver, number or address still has a matching choice.
void DeviceDriverFields::refreshChoices(const Device& device)
{
    state::Container& ref = m_panel.context().container();
    const auto& catalogue = ref.get(driversResumeControllerProvider);
    const models::DriverDataResume unified{kUnified, {}, {}};
    OrvoCombobox<QString>::Values drivers = {
        {QString(), ComboboxValue::Simple(translate(QStringLiteral("shared.none_m")))},
        {kUnified, driverEntry(DriverPicture::of(catalogue, unified, {24, 24}), DeviceFormUtils::driverLabel(unified),
                               DeviceFormUtils::driverLabel(unified))},
    };
    const auto& loaded = catalogue.get();
    // refresh runs at each notification, so the generation last reported is remembered and its
    // error is logged once.
    if (loaded.error && m_reportedGeneration != loaded.generation) {
        m_reportedGeneration = loaded.generation;
        Console::write(QStringLiteral("DevicesPageDetailsDriver getDriverFields : ") + *loaded.error);
    }
    // After a failed load the list holds just the none and unified entries, even if an older value
    // is still there.
    if (loaded.value && !loaded.error)
        for (const models::DriverDataResume& entry : *loaded.value) {
            if (entry.name == kUnified)
                continue;
            drivers.append(
                {entry.name, driverEntry(DriverPicture::of(catalogue, entry, {24, 24}), entry.label, entry.label)});
        }
    m_driver->setValues(drivers);

    OrvoCombobox<QString>::Values numbers = {
        {QString(), ComboboxValue::Simple(translate(QStringLiteral("shared.none_m")))}};
    const auto document = m_panel.document();
    const auto& params = ref.get(adminConfigControllerProvider).get();
    if (params && document)
        for (const QString& number : DeviceFormUtils::msisdnChoices(*params, document->devices.allDevices, device.name))
            numbers.append({number, ComboboxValue::Simple(number)});
    m_msisdn->setValues(numbers);

    OrvoCombobox<QString>::Values macs = {
        {QString(), ComboboxValue::Simple(translate(QStringLiteral("shared.none_f")))}};
    if (document)
        for (const QString& mac : MacUtils::findAllMacs(*document, device.driver, device.mac))
            macs.append({mac, ComboboxValue::Simple(mac)});
    m_macChoice->setValues(macs);
}

void DeviceDriverFields::refresh(const Device& device)
{
    // The lists come first so that the values set below can be matched to their entries.
    refreshChoices(device);
    // Visibility follows the driver: a softphone shows driver, comment and password; the unified
    // driver swaps the password for the number; a hardware phone adds the MAC row and network
    // settings to the softphone's fields.
    const bool hardware = DeviceDetailPanel::isHardware(device.driver);
    const bool unified = isComUnififee(device.driver);
    m_driver->setValue(device.driver);
    m_msisdn->setVisible(unified);
    m_msisdn->setValue(device.msisdn.value_or(QString()));
    m_macRow->setVisible(hardware);
    m_macChoice->setVisible(!device.customMac);
    m_macText->setVisible(device.customMac);
    // Both editors receive the address, the hidden one too, so whichever is shown next is up to
    // date.
    m_macChoice->setValue(device.mac);
    m_macText->setValue(device.mac);
    m_customMac->setValue(device.customMac);
    m_comment->setValue(device.label);
    m_password->setVisible(!unified);
    m_password->setValue(device.password);
    // The button keeps its own text and would go on copying the old password without this.
    m_passwordCopy->setTextToCopy(device.password);
    m_network->setVisible(hardware);
    m_vlan->setValue(device.vlan);
    m_dhcp->setValue(device.useDHCP);
    m_addresses->setVisible(hardware && !device.useDHCP);
    m_ip->setValue(device.ip);
    m_gateway->setValue(device.gateway);
    m_subnet->setValue(device.netMask);
    m_dns->setValue(device.dns);
}

void DeviceDriverFields::confirmPasswordReset()
{
    // The confirmation may arrive after the panel is destroyed. The QPointer is then null and the
    // reset is dropped, where m_panel would be a dangling reference.
    QPointer<DeviceDetailPanel> guard(&m_panel);
    PasswordUtils::confirmRefresh(this, [guard] {
        if (guard)
            guard->edit([](Device& d) { d.password = PasswordUtils::generatePassword(11); });
    });
}

} // namespace halix::ui
