/*
 * Checks how devices are numbered, created, deleted, toggled and selected in an account document,
 * and which MAC addresses are offered for a driver. The fixture tests share one pattern: they
 * store a document, take the controllers from the container, call them and read the document back.
 * Where the number of writes matters, a listener is attached after the document is stored, so that
 * only the calls under test are counted. The numbering and MAC tests need no container, as the
 * functions they call work on the values passed in.
 */
#include "controllers/site/devices/DevicesController.h"
#include "controllers/selection/site/DevicesSelectionController.h"
#include "controllers/site/devices/DevicesRefreshController.h"
#include "devices/DevicesFixture.h"
#include "utils/mac/MacUtils.h"

#include <QRegularExpression>

namespace halix::test {
namespace {

using namespace models;

// Each number is the lowest free one, not the highest plus one: with only SIP_ctx_10 in the
// context, the answer is 1. The SIP_, SIPS_ and SIPM_ forms share one sequence per context, so
// SIP_ctx_1 and SIPS_ctx_2 together give 3. Device names are matched with their case: "device1"
// does not take number 1.
TEST(NewDeviceNumbers, SipAndDeviceNumbersAreChosenApart)
{
    struct Case
    {
        const char* name;
        QStringList sips;
        QStringList names;
        qint64 sipNumber;
        qint64 deviceNumber;
    };
    const Case cases[] = {
        {"empty", {}, {}, 1, 1},
        {"sip_and_sips_forms", {"SIP_ctx_1", "SIPS_ctx_2"}, {"Device1"}, 3, 2},
        {"sipm_form", {"SIPM_ctx_1"}, {"Device2"}, 2, 1},
        {"other_context_ignored", {"SIP_other_1", "SIP_ctx_10"}, {"device1", "Device3"}, 1, 1},
        {"apart", {"SIP_ctx_1", "SIP_ctx_2", "SIP_ctx_3", "SIP_ctx_4"}, {"Device1"}, 5, 2},
    };
    for (const auto& c : cases) {
        QList<Device> devices;
        // The two lists may differ in length, and value() fills the gaps: a missing sip is empty
        // and a missing name becomes x0, x1 and so on, which takes no device number. The "apart"
        // case thus yields Device1, x1, x2 and x3.
        for (qsizetype i = 0; i < std::max(c.sips.size(), c.names.size()); ++i)
            devices.append(makeDevice(c.names.value(i, QStringLiteral("x%1").arg(i)), c.sips.value(i)));
        EXPECT_EQ(DevicesController::firstFreeSipNumber(devices, "ctx"), c.sipNumber) << c.name;
        EXPECT_EQ(DevicesController::firstFreeDeviceNumber(devices), c.deviceNumber) << c.name;
    }
}

using DevicesControllerTest = DevicesStoreTest;

TEST_F(DevicesControllerTest, NewDeviceHasTheDefaults)
{
    AccountConfig doc;
    doc.context = "ctx";
    // "Other" takes sip number 2 through its SIPS_ form but no device number, so the new device is
    // Device2 with SIP_ctx_3.
    doc.devices.allDevices = {makeDevice("Device1", "SIP_ctx_1"), makeDevice("Other", "SIPS_ctx_2")};
    setDocument(doc);
    auto& devices = container.get(devicesControllerProvider);
    const Device made = devices.addNewDevice();
    EXPECT_EQ(made.name, "Device2");
    EXPECT_EQ(made.sip, "SIP_ctx_3");
    EXPECT_EQ(made.label, "New device");
    // Only the form of the password is checked: eleven ASCII letters or digits.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{11}$").match(made.password).hasMatch());
    EXPECT_TRUE(made.activated);
    EXPECT_EQ(made.connectionType, "Remote");
    EXPECT_EQ(made.transport, "udp");
    EXPECT_EQ(made.dtmf, "rfc2833");
    EXPECT_TRUE(made.nat);
    EXPECT_FALSE(made.video);
    EXPECT_TRUE(made.canReinvite);
    EXPECT_FALSE(made.rtpCypher);
    EXPECT_TRUE(made.useDHCP);
    EXPECT_EQ(made.portBorne, 1);
    EXPECT_FALSE(made.isHotel);
    EXPECT_FALSE(made.customMac);
    // The mobile number must be present and empty; an optional without a value would not equal the
    // empty string and would fail here.
    EXPECT_EQ(made.msisdn, QString(""));
    for (const QString& text : {made.ipui, made.ipei, made.driver, made.mac, made.macID, made.ip, made.netMask,
                                made.gateway, made.dns, made.vlan})
        EXPECT_EQ(text, "");
    // The new record goes to the end of the list, and the caller gets the same values that were
    // stored.
    ASSERT_EQ(document().devices.allDevices.size(), 3);
    EXPECT_EQ(document().devices.allDevices.last(), made);
}

TEST_F(DevicesControllerTest, DeleteClearsThePhoneListsInOneDocument)
{
    AccountConfig doc;
    // Two records share the name Device3, told apart by the sip "second", and the first user lists
    // Device3 twice. One deletion must remove a single record but both mentions in the phone list.
    doc.devices.allDevices = {makeDevice("Device3"), makeDevice("Device4"), makeDevice("Device3", "second")};
    User a;
    a.username = "User1";
    a.telRes = {"Device3", "Device4", "Device3"};
    User b;
    b.username = "User2";
    b.telRes = {"Device4"};
    doc.users.allUsers = {a, b};
    setDocument(doc);
    auto& devices = container.get(devicesControllerProvider);
    int written = 0;
    auto w = container.get(accountConfigControllerProvider).listen([&] { ++written; });

    devices.deleteDevice(makeDevice("Device3"));
    // Devices and users change in a single write, so a listener never sees the one list updated
    // without the other.
    EXPECT_EQ(written, 1);
    EXPECT_EQ(document().users.allUsers[0].telRes, QStringList{"Device4"});
    EXPECT_EQ(document().users.allUsers[1].telRes, QStringList{"Device4"});
    ASSERT_EQ(document().devices.allDevices.size(), 2);
    EXPECT_EQ(document().devices.allDevices[1].sip, "second") << "the first record with that name goes";

    // A device no user holds leaves the user list as it is.
    const auto usersBefore = document().users;
    // The first deletion already took Device3 out of the phone lists, so this one changes the
    // device list alone and still counts as one write.
    devices.deleteDevice(makeDevice("Device3", "second"));
    EXPECT_EQ(written, 2);
    EXPECT_EQ(document().users, usersBefore);
    devices.deleteDevice(makeDevice("Ghost"));
    EXPECT_EQ(written, 2) << "a name no record has writes nothing";
}

TEST_F(DevicesControllerTest, ToggleWritesOnceAndFlipsTheRefreshFlagOnce)
{
    AccountConfig doc;
    Device on = makeDevice("Device1");
    on.activated = true;
    doc.devices.allDevices = {on};
    setDocument(doc);
    auto& devices = container.get(devicesControllerProvider);
    auto& refresh = container.get(devicesRefreshControllerProvider);
    // Notifications are counted because the flag's value would not tell: flipped twice, it is back
    // where it began.
    int written = 0, flips = 0;
    auto w = container.get(accountConfigControllerProvider).listen([&] { ++written; });
    auto f = refresh.listen([&] { ++flips; });

    devices.toggleDevice("Device1");
    EXPECT_FALSE(document().devices.allDevices[0].activated);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(flips, 1);
    devices.toggleDevice("Device1");
    EXPECT_TRUE(document().devices.allDevices[0].activated);
    // An unknown name neither writes nor flips, so both counts stay at the two from the real
    // toggles.
    devices.toggleDevice("Ghost");
    EXPECT_EQ(written, 2);
    EXPECT_EQ(flips, 2);
}

TEST_F(DevicesControllerTest, SelectionTogglesByNameAndReadsTheCurrentRecord)
{
    AccountConfig doc;
    doc.devices.allDevices = {makeDevice("Device1", "SIP_a_1"), makeDevice("Device2", "SIP_a_2")};
    setDocument(doc);
    auto& selection = container.get(devicesSelectionControllerProvider);

    // Selecting another device replaces the selection, and selecting the selected one again clears
    // it: Device1, then Device2, then Device2 once more leaves nothing selected.
    selection.selectDevice(makeDevice("Device1"));
    EXPECT_TRUE(selection.isSelected("Device1"));
    selection.selectDevice(makeDevice("Device2"));
    EXPECT_TRUE(selection.isSelected("Device2"));
    selection.selectDevice(makeDevice("Device2", "other sip"));
    EXPECT_FALSE(selection.hasSelection()) << "the same name clears, whatever the sip";

    selection.selectDevice(makeDevice("Device1"));
    Device edited = *selection.selectedDevice();
    edited.sip = "SIPS_a_1"; // a driver change rewrites the sip, not the key
    // The update finds its record by name and writes it to the document; the selection then shows
    // the new sip without being made again.
    selection.updateState(edited);
    EXPECT_EQ(document().devices.allDevices[0].sip, "SIPS_a_1");
    EXPECT_EQ(selection.selectedDevice()->sip, "SIPS_a_1");
    // A device whose name no record has is not added: the list keeps its two records.
    selection.updateState(makeDevice("Ghost"));
    EXPECT_EQ(document().devices.allDevices.size(), 2);
    selection.resetSelection();
    EXPECT_FALSE(selection.selectedDevice());
}

// Drivers are compared without regard to case. Addresses found on devices, then on rooms, are put
// in lower case and listed once, but the caller's own address comes first as written. That is why
// 00:11:22:AA:BB:CC appears beside its lower-case form in the second case. Empty addresses are
// dropped.
TEST(MacChoices, FindAllMacs)
{
    struct Case
    {
        const char* name;
        QString driver;
        QString mac;
        QList<Device> devices;
        QList<std::pair<QString, QString>> rooms; // driver, mac
        QStringList expected;
    };
    const Case cases[] = {
        {"lower_case_once",
         "Abc",
         "",
         {makeDevice("D1", "", "abc", "00:11:22:AA:BB:CC"), makeDevice("D2", "", "abc", "00:11:22:aa:bb:cc")},
         {},
         {"00:11:22:aa:bb:cc"}},
        {"own_mac_first_then_its_record",
         "abc",
         "00:11:22:AA:BB:CC",
         {makeDevice("D1", "", "abc", "00:11:22:AA:BB:CC")},
         {},
         {"00:11:22:AA:BB:CC", "00:11:22:aa:bb:cc"}},
        {"empty_and_other_driver_give_nothing",
         "abc",
         "",
         {makeDevice("D1", "", "abc", ""), makeDevice("D2", "", "xyz", "11:11:11:11:11:11")},
         {{"abc", ""}},
         {}},
        {"devices_then_rooms",
         "ABC",
         "",
         {makeDevice("D1", "", "abc", "aa:aa:aa:aa:aa:aa")},
         {{"Abc", "BB:BB:BB:BB:BB:BB"}, {"abc", "AA:AA:AA:AA:AA:AA"}},
         {"aa:aa:aa:aa:aa:aa", "bb:bb:bb:bb:bb:bb"}},
    };
    for (const auto& c : cases) {
        // Each case builds its own document, so no device or room carries over to the next.
        AccountConfig doc;
        doc.devices.allDevices = c.devices;
        for (const auto& [driver, mac] : c.rooms) {
            Room room;
            room.driver = driver;
            room.mac = mac;
            doc.hotelRoom.allRooms.append(room);
        }
        EXPECT_EQ(MacUtils::findAllMacs(doc, c.driver, c.mac), c.expected) << c.name;
    }
}

} // namespace
} // namespace halix::test
