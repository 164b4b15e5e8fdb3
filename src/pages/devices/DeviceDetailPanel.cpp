/*
 * Shows one device in two stacked pages chosen by a tab bar and keeps them in step with the
 * configuration. Notifications from the account, admin and driver controllers, and a change of
 * language, all lead to refresh, which looks the device up again and passes it to both pages.
 * showTab is the one place that moves the bar and the stack together.
 */
#include "pages/devices/DeviceDetailPanel.h"

#include "components/IconPainter.h"
#include "components/LanguageFollower.h"
#include "constants/Constants.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/site/devices/DriversResumeController.h"
#include "pages/abstract/DetailTabs.h"
#include "pages/devices/DeviceDriverFields.h"
#include "pages/devices/DeviceProvisioningFields.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace halix::ui {

using models::Device;

bool DeviceDetailPanel::isHardware(const QString& driver)
{
    return !isSoftphone(driver) && !isComUnififee(driver);
}

DeviceDetailPanel::DeviceDetailPanel(const PageContext& context, QString name, QWidget* parent)
    : QWidget(parent), DeviceRecord(context.container(), std::move(name)), m_context(context)
{
    setObjectName(QStringLiteral("deviceDetail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = makeDetailTabs(this, {{Icon::wheel, QStringLiteral("shared.driver")},
                                   {Icon::phone_ringing, QStringLiteral("devices.voice_provisioning")}});
    layout->addWidget(m_tabs);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);

    const std::optional<Device> device = current();
    // Without the device the pages stay null and blank widgets take their places, so the stack
    // indices still match the tabs.
    if (device) {
        m_driver = new DeviceDriverFields(*this, *device);
        m_provisioning = new DeviceProvisioningFields(*this, *device);
    }
    m_stack->addWidget(m_driver ? static_cast<QWidget*>(m_driver) : new QWidget);
    m_stack->addWidget(m_provisioning ? static_cast<QWidget*>(m_provisioning) : new QWidget);

    state::Container& ref = context.container();
    m_subscriptions.push_back(ref.get(accountConfigControllerProvider).listen([this] { refresh(); }));
    m_subscriptions.push_back(ref.get(adminConfigControllerProvider).listen([this] { refresh(); }));
    m_subscriptions.push_back(ref.get(driversResumeControllerProvider).listen([this] { refresh(); }));
    // The tabs' choices are made again in the new language.
    LanguageFollower::onChange(this, [this] { refresh(); });

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports -1 when no tab is current.
        if (index >= 0)
            showTab(index);
    });
    refresh();
    // A new panel opens on the driver tab.
    showTab(0);
}

bool DeviceDetailPanel::hasProvisioningTab() const
{
    const std::optional<Device> device = current();
    return device && isHardware(device->driver);
}

void DeviceDetailPanel::showTab(int index)
{
    if (index == 1 && !hasProvisioningTab())
        index = 0;
    // Moving the bar emits currentChanged, which calls showTab again with the same index; this
    // test keeps that second call from moving it once more.
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    m_stack->setCurrentIndex(index);
}

void DeviceDetailPanel::refresh()
{
    const std::optional<Device> device = current();
    // A device that is no longer held leaves the last shown values in place.
    if (!device)
        return;
    const bool hardware = isHardware(device->driver);
    m_tabs->setTabVisible(1, hardware);
    // If the driver changes to a softphone while provisioning is open, the hidden tab must not
    // stay current.
    if (!hardware && m_tabs->currentIndex() == 1)
        showTab(0);
    if (m_driver)
        m_driver->refresh(*device);
    if (m_provisioning)
        m_provisioning->refresh(*device);
}

} // namespace halix::ui
