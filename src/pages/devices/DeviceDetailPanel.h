#pragma once

#include "controllers/selection/site/DevicesSelectionController.h"
#include "models/Device.h"
#include "pages/abstract/DetailRecord.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QWidget>

#include <memory>
#include <vector>

class QStackedWidget;
class QTabBar;

namespace halix::ui {

class DeviceDriverFields;
class DeviceProvisioningFields;

using DeviceRecord = DetailRecord<&models::AccountConfig::devices, &models::Devices::allDevices, &models::Device::name,
                                  devicesSelectionControllerProvider>;

// The detail of the selected device: the driver tab, and the voice provisioning tab for
// hardware phones. Built once per device and updated in place; each edit is applied to the
// device as the list holds it when the edit is reported (`current`, `document`, `edit`).
class DeviceDetailPanel : public QWidget, public DeviceRecord
{
public:
    DeviceDetailPanel(const PageContext& context, QString name, QWidget* parent = nullptr);

    const QString& name() const { return key(); }
    const PageContext& context() const { return m_context; }

    QTabBar* tabBar() const { return m_tabs; }
    void showTab(int index);
    DeviceDriverFields* driverFields() const { return m_driver; }
    DeviceProvisioningFields* provisioningFields() const { return m_provisioning; }
    // Whether the voice provisioning tab is offered.
    bool hasProvisioningTab() const;

    // Hardware phones: any driver but the softphones and unified communication.
    static bool isHardware(const QString& driver);

private:
    void refresh();

    PageContext m_context;
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    DeviceDriverFields* m_driver = nullptr;
    DeviceProvisioningFields* m_provisioning = nullptr;
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace halix::ui
