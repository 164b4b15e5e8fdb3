/*
 * Implements the devices table page: columns, row actions, adding and deleting, the footer buttons
 * and the view that keeps status cells live. Records come from the devices controller, and actions
 * go back to it, mostly by device name or through detached coroutines. The view listens to the
 * supervision controller only while a listed device is switched on, and turns its events into
 * updates of single cells. SIP accounts are put in upper case before statuses are looked up or
 * matched, and the number column relies on an index cached in the page.
 */
#include "pages/devices/DevicesPage.h"

#include "components/Buttons.h"
#include "components/DeviceStatusWidget.h"
#include "components/DriverPicture.h"
#include "components/WidgetDevicesDialogs.h"
#include "controllers/selection/site/DevicesSelectionController.h"
#include "controllers/site/devices/DevicesRefreshController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"
#include "controllers/site/devices/DriversResumeController.h"
#include "controllers/site/users/UsersController.h"
#include "pages/devices/DeviceDetailPanel.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"
#include "utils/devices/DeviceFormUtils.h"

#include <QTimer>

namespace halix::ui {

using models::Device;

namespace {

// An empty list gives false, so a table without devices needs no supervision.
bool anySwitchedOn(const QList<Device>& devices)
{
    for (const Device& device : devices)
        if (device.activated)
            return true;
    return false;
}

// The devices table: keeps the supervision open while a switched-on device is listed, and
// repaints only the status cells of the devices an event names, once per event-loop turn.
class DevicesPageView : public TablePageView<Device>
{
public:
    DevicesPageView(std::shared_ptr<const DevicesPage> page, const PageContext& context)
        : TablePageView<Device>(page, context)
    {
        state::Container& root = ref();
        // The empty callback means the view reacts to nothing here; it only holds a subscription
        // to this controller.
        keep(root.get(devicesRefreshControllerProvider).listen([] {}));
        keep(root.get(devicesControllerProvider).listen([this] { followSupervision(); }));
        // Covers the list as it already stands, without waiting for its next change. A repeated
        // call is harmless, since followSupervision returns when nothing has changed.
        followSupervision();
    }

private:
    // Acts only when the answer flips. With two devices on, switching one off changes nothing;
    // switching off the second drops the subscription.
    void followSupervision()
    {
        const bool wanted = anySwitchedOn(records());
        if (wanted == m_supervised)
            return;
        m_supervised = wanted;
        if (!wanted) {
            m_supervision.reset();
            return;
        }
        m_supervision = ref().get(devicesSupervisionControllerProvider).listen([this] { scheduleRepaint(); });
        // Rows painted before this point read their status without the subscription, so they are
        // all painted again.
        rebuildAllRows();
    }

    // Events that arrive while a repaint is pending are folded into it: three in one turn cause
    // one pass. The timer is bound to this view, so it does not fire after the view is destroyed.
    void scheduleRepaint()
    {
        if (m_repaintPending)
            return;
        m_repaintPending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the repaint, so an event raised during it can schedule another pass.
            m_repaintPending = false;
            repaintStatuses();
        });
    }

    void repaintStatuses()
    {
        // The last device may have been switched off between scheduling and this call.
        if (!m_supervised)
            return;
        const QSet<QString> changed = ref().get(devicesSupervisionControllerProvider).takeChangedDevices();
        if (changed.isEmpty())
            return;
        // A default QString in the set stands for every device, so all switched-on rows are
        // repainted.
        const bool all = changed.contains(QString());
        for (int row = 0; row < records().size(); ++row) {
            const Device& device = records()[row];
            // Switched-off rows show a fixed icon and need no update. The set is matched in upper
            // case: a device with the account "ab12" is found as "AB12".
            if (!device.activated || (!all && !changed.contains(device.sip.toUpper())))
                continue;
            // Replaces one cell and leaves the rest of the row alone. The status column must stay
            // at kStatusColumn, or this would overwrite another column.
            rowModel()->setCell(row, DevicesPage::kStatusColumn, DevicesPage::statusCell(ref(), device));
        }
    }

    // Its lifetime is the supervision's: assigning it opens the subscription, resetting it closes
    // it.
    state::Subscription m_supervision;
    bool m_supervised = false;
    bool m_repaintPending = false;
};

// Owns its copy of the device, so the list may change while the reload is running.
QCoro::Task<> reloadConfig(state::Container* root, Device device)
{
    auto running = root->get(devicesControllerProvider).reloadDeviceConfig(std::move(device));
    co_await std::move(running);
}

// The SIP account is left blank because these calls concern all phones; the call value alone tells
// registering from removing.
QCoro::Task<> confirmAll(state::Container* root, std::shared_ptr<DevicesDialogs> dialogs, ZeroTouchCall call)
{
    auto running = root->get(devicesControllerProvider).confirmZeroTouch(std::move(dialogs), call, QString());
    co_await std::move(running);
}

} // namespace

QString DevicesPage::pageId() const
{
    return QStringLiteral("DevicesPage");
}

// The page must already be owned by a shared_ptr, or shared_from_this throws. The view is handed
// shared ownership of the page.
QWidget* DevicesPage::getContent(const PageContext& context) const
{
    auto self = std::static_pointer_cast<const DevicesPage>(shared_from_this());
    return BannerUtils::getWithBanner(new DevicesPageView(self, context));
}

TableCell DevicesPage::statusCell(state::Container& ref, const Device& device)
{
    if (!device.activated) {
        TableCell cell;
        cell.icon = Icon::delete_;
        cell.color = color(colors::error);
        return cell;
    }
    return DeviceStatusWidget::statusCell(ref.get(devicesSupervisionControllerProvider).statusOf(device.sip.toUpper()));
}

// Avoids indexing all users for each painted row. The cached list shares its buffer with the
// controller's list, which keeps that buffer alive; a change to the controller's list therefore
// moves it to another buffer, and comparing address and size is enough to notice. The built flag
// forces the first build even when the user list is empty and looks equal to the unused cache. The
// cache can be filled from a const method because it sits behind a pointer.
const QHash<QString, QString>& DevicesPage::numbers(state::Container& ref) const
{
    const QList<models::User>& users = ref.get(usersControllerProvider).users();
    if (!m_numbers->built || users.constData() != m_numbers->users.constData() ||
        users.size() != m_numbers->users.size()) {
        m_numbers->users = users;
        m_numbers->index = DeviceFormUtils::numberIndex(users);
        m_numbers->built = true;
    }
    return m_numbers->index;
}

// The painters run after this method has returned, so they copy the container pointer and, where
// the index is needed, a shared pointer to the page.
QList<TableColumn<Device>> DevicesPage::getColumns(const PageContext& context) const
{
    using Column = TableColumn<Device>;
    state::Container* root = context.ref;
    auto self = std::static_pointer_cast<const DevicesPage>(shared_from_this());

    Column status;
    status.label = translate(QStringLiteral("shared.status"));
    status.width = 100;
    status.sortable = false;
    // No provider is declared for this column: the view itself updates these cells when
    // supervision reports a change.
    status.cellPainter = [root](const Device& device) { return statusCell(*root, device); };

    Column picture;
    picture.label = QString();
    picture.width = 115;
    picture.sortable = false;
    picture.cellPainter = [root](const Device& device) {
        TableCell cell;
        const auto& catalogue = root->get(driversResumeControllerProvider);
        // A driver the catalogue does not hold leaves the cell without a picture.
        if (const auto entry = catalogue.getDriver(device.driver))
            cell.picture = DriverPicture::of(catalogue, *entry, {83, 48});
        return cell;
    };
    picture.reading(driversResumeControllerProvider);

    // Translated once here and copied into the painters, not looked up for every row.
    const QString none = translate(QStringLiteral("shared.none_m"));
    const QString notFound = translate(QStringLiteral("devices.driver_not_found"));
    // The status column comes first to match kStatusColumn, which is 0. Numbers are looked up by
    // device name, not by SIP account, and fall back to the "none" text.
    return {
        status,
        picture,
        Column::Text([](const Device& d) { return d.sip.toUpper(); }, translate(QStringLiteral("shared.identifier")),
                     true, 185),
        Column::Text([self, root, none](const Device& d) { return self->numbers(*root).value(d.name, none); },
                     translate(QStringLiteral("shared.number")), false, 145)
            .reading(usersControllerProvider),
        Column::Text([](const Device& d) { return d.label; }, translate(QStringLiteral("shared.comment")), false, 230),
        Column::Text(
            [root, notFound](const Device& d) {
                const auto entry = root->get(driversResumeControllerProvider).getDriver(d.driver);
                return entry ? DeviceFormUtils::driverLabel(*entry) : notFound;
            },
            translate(QStringLiteral("shared.driver")))
            .reading(driversResumeControllerProvider),
    };
}

QList<Device> DevicesPage::getData(state::Container& ref) const
{
    return ref.get(devicesControllerProvider).devices();
}

state::Subscription DevicesPage::listenData(state::Container& ref, std::function<void()> changed) const
{
    return ref.get(devicesControllerProvider).listen(std::move(changed));
}

SelectionSource DevicesPage::getSelectionProvider() const
{
    return SelectionSource::of(devicesSelectionControllerProvider);
}

std::function<void(const PageContext&, const Device&)> DevicesPage::onSelectedImpl() const
{
    return [](const PageContext& context, const Device& device) {
        context.container().get(devicesSelectionControllerProvider).selectDevice(device);
    };
}

QWidget* DevicesPage::getDetailImpl(const PageContext& context) const
{
    const auto& selected = context.container().get(devicesSelectionControllerProvider).get();
    // With nothing selected, the panel is created with an empty device name.
    return new DeviceDetailPanel(context, selected.value_or(QString()));
}

QList<RowAction> DevicesPage::getActionWidgetsImpl(const PageContext& context, const Device* row) const
{
    state::Container* root = context.ref;
    // Without a row, the power icon takes the switched-off colour and both actions do nothing when
    // tapped.
    const bool on = row && row->activated;
    // The row's record may have changed since it was painted: a tap acts on the device of
    // that name as the list holds it then.
    const std::optional<QString> name = row ? std::optional<QString>(row->name) : std::nullopt;
    return {
        {Icon::power, on ? color(colors::primary) : color(colors::error), QStringLiteral("shared.activate_deactivate"),
         [root, name] {
             if (name)
                 root->get(devicesControllerProvider).toggleDevice(*name);
         }},
        {Icon::refresh, color(colors::primary), QStringLiteral("shared.restart"),
         [root, name] {
             if (!name)
                 return;
             // The device may have been deleted since the row was painted; then there is nothing
             // to restart.
             if (std::optional<Device> device = root->get(devicesControllerProvider).device(*name))
                 startDetached(reloadConfig(root, std::move(*device)));
         }},
    };
}

// Failures end here: they are logged and shown to the user, not passed on. The body never
// suspends, so the context reference is used only during the call; adding a co_await would require
// the context to outlive it.
QCoro::Task<> DevicesPage::addAction(const PageContext& context) const
{
    try {
        auto& devices = context.container().get(devicesControllerProvider);
        // Thrown so that a missing document takes the same path as any other failure.
        if (!devices.document())
            throw std::runtime_error("no site document");
        const Device added = devices.addNewDevice();
        auto& selection = context.container().get(devicesSelectionControllerProvider);
        // Opens the new device in the detail area, unless it is already the selected one.
        if (!selection.isSelected(added.name))
            selection.selectDevice(added);
        NotificationUtils::displayCreateSuccess(context.container());
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("DevicesPage.addAction error : ") + QString::fromUtf8(e.what()));
        NotificationUtils::displayCreateError(context.container());
    }
    co_return;
}

// Unlike addAction, this logs the failure and throws it again, so whoever awaits the task learns
// of it.
QCoro::Task<> DevicesPage::deleteAction(const PageContext& context, Device row) const
{
    try {
        // Cleared before the deletion, so the selection does not point at a device that no longer
        // exists. If the deletion then fails, the selection stays cleared.
        context.container().get(devicesSelectionControllerProvider).resetSelection();
        context.container().get(devicesControllerProvider).deleteDevice(row);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("DevicesPage.deleteAction error : ") + QString::fromUtf8(e.what()));
        throw;
    }
    co_return;
}

QList<QWidget*> DevicesPage::getFooterWidgets(const PageContext& context) const
{
    state::Container* root = context.ref;
    QPointer<QWidget> window = context.window;
    // Copied into both button handlers, which run after this method has returned. Each tap gets
    // its own dialogs object, and the window pointer turns null if the window is gone.
    auto open = [root, window](ZeroTouchCall call) {
        startDetached(confirmAll(root, std::make_shared<WidgetDevicesDialogs>(window), call));
    };
    auto* registerAll =
        new LabeledActionButton(QStringLiteral("devices.register_rps_all"), true, Icon::check, color(colors::primary));
    // The button is also the receiver, so the handler lives exactly as long as the button.
    QObject::connect(registerAll, &LabeledActionButton::tapped, registerAll,
                     [open] { open(ZeroTouchCall::RegisterAllPhones); });
    registerAll->setObjectName(QStringLiteral("registerAllButton"));
    auto* removeAll =
        new LabeledActionButton(QStringLiteral("devices.remove_rps_all"), true, Icon::delete_, color(colors::error));
    QObject::connect(removeAll, &LabeledActionButton::tapped, removeAll,
                     [open] { open(ZeroTouchCall::UnregisterAllPhones); });
    removeAll->setObjectName(QStringLiteral("removeAllButton"));
    return {registerAll, removeAll};
}

} // namespace halix::ui
