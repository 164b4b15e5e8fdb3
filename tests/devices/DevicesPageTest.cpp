// The devices page offscreen: painted status cells, columns, row actions, detail tabs.
#include "DevicesFixture.h"

#include "components/OrvoCombobox.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/TableCellDelegate.h"
#include "controllers/selection/site/DevicesSelectionController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"
#include "controllers/site/users/UsersController.h"
#include "pages/devices/DeviceDetailPanel.h"
#include "pages/devices/DeviceDriverFields.h"
#include "pages/devices/DevicesPage.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

namespace halix::test {
namespace {

using models::Device;
using ui::Icon;
using DevicesView = ui::TablePageView<Device>;

// The label is derived from the name, so "Device1" reads "Device1 desk" in the comment column and
// the row text. DHCP is on, so the tests of the address fields have to switch it off first.
Device phone(const QString& name, const QString& sip, bool on = true, const QString& driver = {})
{
    Device d = makeDevice(name, sip, driver);
    d.activated = on;
    d.label = name + " desk";
    d.useDHCP = true;
    return d;
}

// Builds the page over a document of four devices and two users, without a server. The tests
// change the document through controllers, row actions or clicks, let the events run, then read
// the row model, the detail panel or the document again.
class DevicesPageTest : public DevicesStoreTest
{
protected:
    void SetUp() override
    {
        DevicesStoreTest::SetUp();
        models::AccountConfig doc;
        doc.context = QStringLiteral("ctx");
        // Device3 starts switched off, and the SIPS prefix of Device4 makes the sorted order
        // differ from the order in this list.
        doc.devices.allDevices = {phone("Device1", "SIP_ctx_1"), phone("Device2", "SIP_ctx_2"),
                                  phone("Device3", "SIP_ctx_3", false), phone("Device4", "SIPS_ctx_4")};
        models::User a;
        a.username = QStringLiteral("User1");
        a.internalNum = QStringLiteral("20");
        // Device2 belongs to both users and Device1 to User2 alone. Device2 therefore shows which
        // user's number wins, and Device1 what happens when its one user lets it go.
        a.telRes = {"Device2"};
        models::User b;
        b.username = QStringLiteral("User2");
        b.internalNum = QStringLiteral("10");
        b.telRes = {"Device2", "Device1"};
        doc.users.allUsers = {a, b};
        setDocument(doc);
        // The page reaches the controllers through this pointer, so it is set before the content
        // is built.
        context.ref = &container;
        page = std::make_shared<ui::DevicesPage>();
        host = page->getContent(context);
        host->resize(1400, 900);
        host->show();
        processEvents();
        // The view is a class template, which cannot carry Q_OBJECT, so findChildren cannot tell
        // its type apart; dynamic_cast can.
        for (QWidget* child : host->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<DevicesView*>(child))
                view = found;
        ASSERT_NE(view, nullptr);
    }
    // The widgets go here, while the container of the base fixture still exists, and the events
    // run once more for what the deletion left queued.
    void TearDown() override
    {
        delete host;
        processEvents();
    }
    // Looks a row up by device name, since the sorted rows do not follow the order of the
    // document.
    int rowOf(const QString& name) const { return view->rowModel()->rowOfKey(name); }
    // The result of rowOf is used as it is, so the name must belong to a row on show. Column 0 is
    // the status chip, 3 the user's number, 4 the comment and 5 the driver.
    const ui::TableCell& cell(const QString& name, int column) const
    {
        return view->rowModel()->row(rowOf(name)).cells()[column];
    }
    // Searches afresh on each call and gives null while no device is on show. Comparing two
    // results tells whether the panel was kept or built anew.
    ui::DeviceDetailPanel* panel() const
    {
        for (QWidget* child : view->detailPanel()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<ui::DeviceDetailPanel*>(child))
                return found;
        return nullptr;
    }
    DevicesSupervisionController& supervision() { return container.get(devicesSupervisionControllerProvider); }

    ui::PageContext context;
    std::shared_ptr<ui::DevicesPage> page;
    QWidget* host = nullptr;
    DevicesView* view = nullptr;
    ConsoleCapture console;
    NotificationRecorder notifications{container};
};

// Chips are keyed by the upper-case form of the identifier: SIP_ctx_2 answers to "SIP_CTX_2",
// while "sip_ctx_1" matches no chip and must leave the table untouched.
TEST_F(DevicesPageTest, AnEventRepaintsOnlyTheStatusCellOfItsDevice)
{
    processEvents();
    EXPECT_EQ(cell("Device1", 0).icon, Icon::question_computer);
    // The spies start after the pending events have run, so repaints left from the setup are not
    // counted.
    QSignalSpy resets(view->rowModel(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(view->rowModel(), &QAbstractItemModel::dataChanged);

    supervision().handleMessage(R"({"device": "SIP_CTX_2", "status": 6})");
    supervision().handleMessage(R"({"device": "sip_ctx_1", "status": 2})"); // another key: no chip
    processEvents();
    EXPECT_EQ(resets.count(), 0);
    // The two corners of the changed range are compared below: one signal with equal corners means
    // that exactly one cell was repainted.
    ASSERT_EQ(changes.count(), 1);
    const auto from = changes[0][0].value<QModelIndex>();
    const auto to = changes[0][1].value<QModelIndex>();
    EXPECT_EQ(from, to);
    EXPECT_EQ(from.row(), rowOf("Device2"));
    EXPECT_EQ(from.column(), ui::DevicesPage::kStatusColumn);
    EXPECT_EQ(cell("Device2", 0).icon, Icon::phone_ringing);
    EXPECT_EQ(cell("Device2", 0).tooltip, "Ringing");
    EXPECT_EQ(cell("Device1", 0).icon, Icon::question_computer);

    supervision().handleMessage(R"({"device": "SIP_CTX_2"})"); // no status: Unknown again
    processEvents();
    EXPECT_EQ(cell("Device2", 0).icon, Icon::question_computer);
}

// One device serves for the whole table, because a new status replaces the last one. 9 and 11 come
// right after statuses with icons of their own, so the question mark there has to come from a real
// change and not from the starting icon.
TEST_F(DevicesPageTest, StatusTable)
{
    struct Case
    {
        int status;
        Icon icon;
    };
    const Case cases[] = {{0, Icon::question_computer},
                          {1, Icon::phone_idle},
                          {2, Icon::customer_support},
                          {3, Icon::busy_computer},
                          {4, Icon::cross_computer},
                          {5, Icon::minus_circle},
                          {6, Icon::phone_ringing},
                          {7, Icon::mobile_notification},
                          {8, Icon::circle_clock},
                          {9, Icon::question_computer},
                          {10, Icon::zzz},
                          {11, Icon::question_computer}};
    for (const auto& c : cases) {
        supervision().handleMessage(QStringLiteral(R"({"device": "SIP_CTX_1", "status": %1})").arg(c.status));
        processEvents();
        EXPECT_EQ(cell("Device1", 0).icon, c.icon) << c.status;
    }
}

// The chip's tooltip stands above the chip, centred on it, wherever the pointer rests in the
// cell (Qt's own place is under the pointer, over the row below).
TEST_F(DevicesPageTest, TheStatusTooltipStandsAboveTheChip)
{
    supervision().handleMessage(R"({"device": "SIP_CTX_2", "status": 6})");
    processEvents();
    QTableView* table = view->table();
    QModelIndex index;
    // The row is looked for in the table's own model, since visualRect below needs an index of
    // that model. The tooltip text identifies it: one device was set ringing.
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex candidate = table->model()->index(row, ui::DevicesPage::kStatusColumn);
        const QVariant data = candidate.data(ui::TableCellDelegate::kCellRole);
        if (data.canConvert<ui::TableCell>() && data.value<ui::TableCell>().tooltip == QStringLiteral("Ringing"))
            index = candidate;
    }
    ASSERT_TRUE(index.isValid());
    const QRect cellRect = table->visualRect(index);
    const ui::TableCell shown = index.data(ui::TableCellDelegate::kCellRole).value<ui::TableCell>();
    const QRect chip = ui::TableCellDelegate::iconRect(cellRect, shown);
    // The chip's rectangle is in viewport coordinates while the tooltip is a window of its own, so
    // both are compared on the screen.
    const QRect chipOnScreen(table->viewport()->mapToGlobal(chip.topLeft()), chip.size());

    // Two resting places, the chip's centre and a point 4 pixels inside the cell's far corner,
    // must give the same tooltip position.
    for (const QPoint pointer : {chip.center(), cellRect.bottomRight() - QPoint(4, 4)}) {
        // The help event is sent by hand, which spares the test the hover delay.
        QHelpEvent help(QEvent::ToolTip, pointer, table->viewport()->mapToGlobal(pointer));
        QApplication::sendEvent(table->viewport(), &help);
        QLabel* tip = nullptr;
        // QToolTip gives no access to its label, so it is found among the top-level windows by the
        // object name Qt gives it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("qtooltip_label") && w->isVisible())
                tip = qobject_cast<QLabel*>(w);
        ASSERT_TRUE(tip) << "a tooltip shows";
        EXPECT_EQ(tip->text(), QStringLiteral("Ringing"));
        const QRect placed = tip->geometry();
        // With the chip's top at y = 300, the tooltip's bottom may lie from 285 to 299. The
        // centres may differ by one pixel, as QRect rounds them to whole numbers.
        EXPECT_LT(placed.bottom(), chipOnScreen.top()) << "above the chip";
        EXPECT_GT(placed.bottom(), chipOnScreen.top() - 16) << "close to it";
        EXPECT_LE(std::abs(placed.center().x() - chipOnScreen.center().x()), 1) << "centred on it";
        QToolTip::hideText();
        processEvents();
    }
}

// Device3 shows the icon of a device that is off from the start; Device1 is switched off and on
// again through its row action.
TEST_F(DevicesPageTest, SwitchingOffShowsTheRedIconAndARedPowerAction)
{
    EXPECT_EQ(cell("Device3", 0).icon, Icon::delete_);
    const auto& actions = view->rowModel()->row(rowOf("Device1")).actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].icon, Icon::power);
    EXPECT_EQ(actions[0].color, ui::color(kColorPrimary));
    actions[0].onTap();
    processEvents();
    EXPECT_EQ(cell("Device1", 0).icon, Icon::delete_);
    // The row is asked for again instead of reading the earlier reference, since the switch
    // changes what the row holds.
    EXPECT_EQ(view->rowModel()->row(rowOf("Device1")).actions()[0].color, ui::color(kColorError));
    EXPECT_FALSE(document().devices.allDevices[0].activated);
    view->rowModel()->row(rowOf("Device1")).actions()[0].onTap();
    processEvents();
    // No status event arrived in this test, so switching on again brings back the icon of an
    // unknown status.
    EXPECT_EQ(cell("Device1", 0).icon, Icon::question_computer);
}

TEST_F(DevicesPageTest, IdentifierNumberCommentAndDriverColumns)
{
    QStringList identifiers;
    for (const Device& d : view->shownRows())
        identifiers.append(d.sip.toUpper());
    // Device4 was entered last but leads: at the fourth character 'S' (0x53) sorts before '_'
    // (0x5F).
    EXPECT_EQ(identifiers, (QStringList{"SIPS_CTX_4", "SIP_CTX_1", "SIP_CTX_2", "SIP_CTX_3"}));
    // User1 (20) and User2 (10) both hold Device2. The order of the user list decides, not the
    // smaller number.
    EXPECT_EQ(cell("Device2", 3).text, "20") << "the first user of the list";
    EXPECT_EQ(cell("Device1", 3).text, "10");
    EXPECT_EQ(cell("Device3", 3).text, "None");
    EXPECT_EQ(cell("Device1", 4).text, "Device1 desk");
    EXPECT_EQ(cell("Device1", 5).text, "Driver not found");
    EXPECT_FALSE(view->rowModel()->row(0).values()[0].has_value());
    EXPECT_FALSE(view->rowModel()->row(0).values()[1].has_value());

    // A user edit changes the number column.
    auto users = document().users.allUsers;
    // Works on a copy of the list, in which index 1 is User2, the sole holder of Device1. Once its
    // devices are emptied the number column has nobody to name.
    users[1].telRes = {};
    container.get(usersControllerProvider).updateState(users);
    processEvents();
    EXPECT_EQ(cell("Device1", 3).text, "None");
}

// A missing driver is treated like a desk phone. The two softphones keep the password but lose the
// provisioning tab, the MAC and the network fields; "comunifié" shows the MSISDN field in place of
// them.
TEST_F(DevicesPageTest, DetailTabsAndControlsFollowTheDriverKind)
{
    struct Case
    {
        const char* driver;
        bool provisioning;
        bool msisdn;
        bool mac;
        bool password;
        bool network;
    };
    const Case cases[] = {
        {"", true, false, true, true, true},
        {"Yealink T46", true, false, true, true, true},
        {"SoftPhone VD", false, false, false, true, false},
        {"SoftPhone VM", false, false, false, true, false},
        {"comunifié", false, true, false, false, false},
    };
    container.get(devicesSelectionControllerProvider).selectDevice(document().devices.allDevices[0]);
    processEvents();
    ui::DeviceDetailPanel* detail = panel();
    ASSERT_NE(detail, nullptr);
    for (const auto& c : cases) {
        // Edits a copy and hands it to the controller; the name stays the same, so the selection
        // still points to this device.
        Device d = document().devices.allDevices[0];
        d.driver = c.driver;
        container.get(devicesSelectionControllerProvider).updateState(d);
        processEvents();
        // Fatal on purpose: detail is used for the rest of the loop and would be stale if a driver
        // change rebuilt the panel.
        ASSERT_EQ(panel(), detail) << "the panel stays";
        auto* fields = detail->driverFields();
        // Tab 1 is the provisioning tab. The field checks use isVisibleTo, which asks whether a
        // widget would show if the panel did, so they do not depend on the panel itself being on
        // screen.
        EXPECT_EQ(detail->tabBar()->isTabVisible(1), c.provisioning) << c.driver;
        EXPECT_EQ(fields->msisdnField()->isVisibleTo(detail), c.msisdn) << c.driver;
        // The row around the choice is checked, because the choice itself can also be hidden by a
        // custom MAC.
        EXPECT_EQ(fields->macChoice()->parentWidget()->isVisibleTo(detail), c.mac) << c.driver;
        EXPECT_EQ(fields->passwordField()->isVisibleTo(detail), c.password) << c.driver;
        EXPECT_EQ(fields->vlanField()->isVisibleTo(detail), c.network) << c.driver;
        EXPECT_TRUE(fields->commentField()->isVisibleTo(detail));
    }
}

// Before any catalogue arrives the driver list offers none and unified communication; the
// latter shows its ringing mobile in its picture box, not an empty box.
TEST_F(DevicesPageTest, TheUnifiedCommunicationChoiceShowsItsPicture)
{
    container.get(devicesSelectionControllerProvider).selectDevice(document().devices.allDevices[0]);
    processEvents();
    ui::ComboboxField* driver = panel()->driverFields()->driverField();
    driver->openPopup();
    processEvents();
    QListWidget* list = driver->popup()->list();
    ASSERT_GE(list->count(), 2);
    QWidget* entry = list->itemWidget(list->item(1));
    ASSERT_NE(entry, nullptr);
    const QLabel* picture = nullptr;
    // The picture carries no name to search for, so its 24 by 24 box tells it from the entry's
    // other labels.
    for (const QLabel* label : entry->findChildren<QLabel*>())
        if (label->size() == QSize(24, 24))
            picture = label;
    ASSERT_NE(picture, nullptr);
    const QImage drawn = picture->pixmap().toImage();
    ASSERT_FALSE(drawn.isNull());
    int blue = 0;
    // Counts the pixels that are more than half opaque and strongly blue; a comparison adds 0 or
    // 1. An empty picture, or one drawn in a dark colour, stays at 0 and fails the check below.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            blue += qAlpha(drawn.pixel(x, y)) > 128 && qBlue(drawn.pixel(x, y)) > 150;
    EXPECT_GT(blue, 20) << "the icon in the primary blue";
    driver->popup()->close();
}

TEST_F(DevicesPageTest, DhcpAndCustomMacSwitches)
{
    // Starts from the opposite of the fixture's defaults, a fixed address and a MAC typed by hand,
    // so that both clicks have something to clear.
    Device d = document().devices.allDevices[0];
    d.useDHCP = false;
    d.ip = QStringLiteral("10.0.0.5");
    d.dns = QStringLiteral("10.0.0.1");
    d.vlan = QStringLiteral("10");
    d.mac = QStringLiteral("00:11:22:aa:bb:cc");
    d.customMac = true;
    // The document is changed before the device is selected, so the panel is built from the new
    // values.
    container.get(devicesSelectionControllerProvider).updateState(d);
    container.get(devicesSelectionControllerProvider).selectDevice(d);
    processEvents();
    auto* fields = panel()->driverFields();
    EXPECT_TRUE(fields->ipField()->isVisibleTo(panel()));
    EXPECT_TRUE(fields->macText()->isVisibleTo(panel()));
    EXPECT_FALSE(fields->macChoice()->isVisibleTo(panel()));

    // Switching DHCP on empties the address and the DNS, which it replaces, but keeps the VLAN.
    QTest::mouseClick(fields->dhcpSwitch(), Qt::LeftButton);
    processEvents();
    const Device& on = document().devices.allDevices[0];
    EXPECT_TRUE(on.useDHCP);
    EXPECT_EQ(on.ip, "");
    EXPECT_EQ(on.dns, "");
    EXPECT_EQ(on.vlan, "10");
    EXPECT_FALSE(fields->ipField()->isVisibleTo(panel()));

    // Leaving the custom MAC empties the typed address and brings the choice back in place of the
    // text field.
    QTest::mouseClick(fields->customMacSwitch(), Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(document().devices.allDevices[0].customMac);
    EXPECT_EQ(document().devices.allDevices[0].mac, "");
    EXPECT_TRUE(fields->macChoice()->isVisibleTo(panel()));
}

// The selection is kept by name: the new device takes "Device5" after Device1 to Device4, and
// deleting it while selected must leave no panel behind.
TEST_F(DevicesPageTest, AddingSelectsTheNewDeviceAndDeletingTheSelectedOneEmptiesThePanel)
{
    runTask(page->addAction(context));
    processEvents();
    EXPECT_EQ(document().devices.allDevices.size(), 5);
    EXPECT_EQ(container.get(devicesSelectionControllerProvider).get(), "Device5");
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->name(), "Device5");
    EXPECT_EQ(notifications.keys(), QStringList{"notifications.success.create"});

    runTask(page->deleteAction(context, document().devices.allDevices.last()));
    processEvents();
    EXPECT_EQ(document().devices.allDevices.size(), 4);
    EXPECT_EQ(panel(), nullptr);
    // The row text joins the label and the identifier as stored, without the upper case used for
    // the chips.
    EXPECT_EQ(ui::rowText(document().devices.allDevices[0]), "Device1 desk (SIP_ctx_1)");
}

} // namespace
} // namespace halix::test
