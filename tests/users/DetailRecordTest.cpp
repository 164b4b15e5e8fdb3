/*
 * Checks that a detail record looks up its user or device by name in the current site document,
 * rather than working on a copy taken when the record was made. The fixture writes two users and
 * one device. The tests then replace the document behind a live record, or give it a name that
 * finds nothing, and look at what an edit changes.
 */
#include "pages/devices/DeviceDetailPanel.h"
#include "pages/users/UserDetailPanel.h"
#include "users/UsersFixture.h"

namespace halix::test {
namespace {

using models::Device;
using models::User;

class DetailRecordTest : public UsersStoreTest
{
protected:
    void SetUp() override
    {
        models::AccountConfig doc;
        doc.users.allUsers = {makeUser(QStringLiteral("User1")), makeUser(QStringLiteral("User2"))};
        Device phone;
        phone.name = QStringLiteral("Device1");
        phone.label = QStringLiteral("Desk");
        doc.devices.allDevices = {phone};
        setDocument(doc);
    }
    // Returns the shared pointer itself, so comparing two results compares addresses: equal means
    // that no new document was put in place between them. Keeping the result also keeps that
    // address from being reused.
    std::shared_ptr<const models::AccountConfig> held()
    {
        return *container.get(accountConfigControllerProvider).get();
    }
};

TEST_F(DetailRecordTest, AnEditAppliesToTheRecordAsTheDocumentHoldsItNow)
{
    const ui::UserRecord user(container, QStringLiteral("User2"));
    const ui::DeviceRecord device(container, QStringLiteral("Device1"));
    ASSERT_TRUE(user.current());
    EXPECT_EQ(user.document(), held());

    // Changed elsewhere after the record was found: the edit keeps that change.
    models::AccountConfig changed = document();
    changed.users.allUsers[1].firstname = QStringLiteral("Ada");
    changed.devices.allDevices[0].mac = QStringLiteral("00:11:22:33:44:55");
    setDocument(changed);

    user.edit([](User& u) { u.name = QStringLiteral("Lovelace"); });
    device.edit([](Device& d) { d.label = QStringLiteral("Hall"); });
    EXPECT_EQ(document().users.allUsers[1].firstname, QStringLiteral("Ada"));
    EXPECT_EQ(document().users.allUsers[1].name, QStringLiteral("Lovelace"));
    // User1 is compared whole, so an edit that landed on the wrong list entry would show here.
    EXPECT_EQ(document().users.allUsers[0], makeUser(QStringLiteral("User1")));
    EXPECT_EQ(document().devices.allDevices[0].mac, QStringLiteral("00:11:22:33:44:55"));
    EXPECT_EQ(document().devices.allDevices[0].label, QStringLiteral("Hall"));
    EXPECT_EQ(user.current()->name, QStringLiteral("Lovelace"));
}

TEST_F(DetailRecordTest, ARecordThatIsGoneIsNoneAndItsEditWritesNothing)
{
    const ui::UserRecord user(container, QStringLiteral("User2"));
    models::AccountConfig without = document();
    without.users.allUsers.removeLast();
    setDocument(without);
    const auto before = held();

    EXPECT_FALSE(user.current());
    bool called = false;
    user.edit([&](User&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(held(), before);

    const ui::DeviceRecord unknown(container, QStringLiteral("Device9"));
    // The flag is still false from the first part, so it serves again for a name the document has
    // never held.
    unknown.edit([&](Device&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(held(), before);
}

TEST(DetailRecordWithoutDocument, FindsNothingAndWritesNothing)
{
    state::Container container;
    const ui::UserRecord user(container, QStringLiteral("User1"));
    EXPECT_EQ(user.document(), nullptr);
    EXPECT_FALSE(user.current());
    bool called = false;
    user.edit([&](User&) { called = true; });
    EXPECT_FALSE(called);
    // The controller still has no value: an edit without a document must not create one.
    EXPECT_FALSE(container.get(accountConfigControllerProvider).get());
}

} // namespace
} // namespace halix::test
