/*
 * Checks what deleting a user does to the whole site document: the first record with that name
 * goes, and references to the name are cleared from users, groups, contact groups and dialplans.
 * everywhereUser2() builds a document with such references beside near misses that must stay. One
 * test compares the document before and after, the other counts the notifications of the sections.
 * Both rely on the deletion being a single write that leaves alone what does not name the user.
 */
#include "controllers/site/SectionController.h"
#include "controllers/site/groups/GroupsController.h"
#include "controllers/site/users/UsersController.h"
#include "models/dialplan/module/classic/extended_queue/ExtendedQueueModule.h"
#include "models/dialplan/module/classic/group/GroupModule.h"
#include "models/dialplan/module/classic/user_call/UserCallModule.h"
#include "models/dialplan/module/conditional/test_status/TestStatusModule.h"
#include "models/dialplan/module/conditional/users_group/UsersGroupModule.h"
#include "models/dialplan/module/only_out/voicemail/VoicemailModule.h"
#include "users/UsersFixture.h"

namespace halix::test {
namespace {

using namespace models;

using ContactGroupsSection = SectionController<&AccountConfig::contactGrps>;
// These three providers let the second test listen to one section of the document at a time; the
// pointer to member chooses the section.
const state::Provider<ContactGroupsSection> contactGroupsSectionProvider{
    .name = "contactGroupsSection",
    .create = [](state::Container& c) { return std::make_unique<ContactGroupsSection>(c); }};
using DialplansSection = SectionController<&AccountConfig::dialplans>;
const state::Provider<DialplansSection> dialplansSectionProvider{
    .name = "dialplansSection", .create = [](state::Container& c) { return std::make_unique<DialplansSection>(c); }};
using DevicesSection = SectionController<&AccountConfig::devices>;
const state::Provider<DevicesSection> devicesSectionProvider{
    .name = "devicesSection", .create = [](state::Container& c) { return std::make_unique<DevicesSection>(c); }};

template <class M> std::shared_ptr<M> module(const QString& name)
{
    return std::make_shared<M>(name, 1, 1);
}

// User2 named in every place the cascade clears, and in the places it keeps.
AccountConfig everywhereUser2()
{
    AccountConfig doc;
    User u1 = makeUser("User1", "10");
    // The name stands twice here, and again in the group, contact group and module lists below, so
    // that removing just the first match would fail.
    u1.chanSpy = {"User2", "User3", "User2"};
    // Of these keys the first alone is a reference to clear: type 2 with the action User2. The
    // type 6 and type 3 keys hold the same text under another type, and the third key names
    // another user. The cleared key becomes an empty one in the same place, so the keys after it
    // keep their positions.
    u1.blfKeys = {key(2, "User2", "Bob"), key(6, "User2", "custom"), key(2, "User3", "Ann"), key(3, "User2")};
    User u2 = makeUser("User2", "11");
    u2.chanSpy = {"User2"};
    u2.telRes = {"Device1"};
    User u3 = makeUser("User3", "12");
    // A second record under the deleted name. The deletion takes the first match, number 11, so
    // this one remains and ends up at index 2.
    User u2bis = makeUser("User2", "13");
    doc.users.allUsers = {u1, u2, u3, u2bis};

    Group g1;
    g1.groupName = "Group1";
    g1.users = {"User2", "User1", "User2"};
    Group g2;
    g2.groupName = "Group2";
    g2.users = {"User3"};
    doc.groups.allGroups = {g1, g2};

    ContactGroup c1;
    c1.groupName = "C1";
    // The two entries for User2 carry different rights; both must go, since the name decides.
    c1.listUsers = {{"User2", "rw"}, {"User1", "r"}, {"User2", "r"}};
    doc.contactGrps.listeGroupes = {c1};

    auto call = module<UserCallModule>("Module1");
    call->user = QStringLiteral("User2");
    auto callNobody = module<UserCallModule>("Module2");
    auto vm = module<VoicemailModule>("Module3");
    vm->destination = "User2";
    auto vmOther = module<VoicemailModule>("Module4");
    vmOther->destination = "User3";
    auto queue = module<ExtendedQueueModule>("Module5");
    queue->agents = {"User2", "User3"};
    auto group = module<GroupModule>("Module6");
    group->allChild = {GroupUser{"User2"}, GroupUser{"User1"}, GroupUser{"User2"}};
    auto test = module<TestStatusModule>("Module7");
    test->users = {"User2"};
    auto usersGroup = module<UsersGroupModule>("Module8");
    usersGroup->allChild = {"User1", "User2"};
    Dialplan d1{
        "DialPlan1", "One", {call, callNobody, vm, vmOther, queue, group, test, usersGroup}, {"User2", "User1"}};
    // This plan holds the very module object that the first plan holds as Module4, and names User2
    // nowhere, so it must come out equal.
    Dialplan d2{"DialPlan2", "Two", {vmOther}, {"User1"}};
    doc.dialplans.allDialPlans = {d1, d2};

    Device device;
    device.name = "Device1";
    // From here on the text User2 stands in fields the deletion does not touch: a device label, a
    // route's label and dialplan, and the hotel room overflow.
    device.label = "User2";
    doc.devices.allDevices = {device};
    IncomingRoute route;
    route.label = "User2";
    route.dialplan = "User2";
    doc.incomingRoutes.allRoutes = {route};
    doc.hotelRoom.overflow = "User2";
    return doc;
}

// The result refers to the module inside the plan, so it is valid while the document that owns the
// module lives.
template <class M> const M& at(const Dialplan& plan, int i)
{
    const auto* m = dynamic_cast<const M*>(plan.modules.at(i).get());
    EXPECT_TRUE(m) << i;
    return *m;
}

using UserDeletionTest = UsersStoreTest;

TEST_F(UserDeletionTest, ClearsEveryReferenceInOneDocument)
{
    // Copying a document copies the shared pointers to its modules, not the modules. This copy and
    // the stored document therefore share them, and a deletion that changed a module in place
    // would alter this one too.
    const AccountConfig before = everywhereUser2();
    setDocument(before);
    auto& users = container.get(usersControllerProvider);
    int written = 0;
    // Subscribed after setDocument, so that the count covers the deletion alone.
    auto w = container.get(accountConfigControllerProvider).listen([&] { ++written; });

    users.deleteUser(before.users.allUsers[1]);
    EXPECT_EQ(written, 1) << "one new document";
    // Refers into the document the container now holds, so it is good until the next write.
    const AccountConfig& after = document();

    // Users: the first User2 goes, the second stays; chanSpy and Internal keys are cleared.
    ASSERT_EQ(after.users.allUsers.size(), 3);
    EXPECT_EQ(after.users.allUsers[0].username, "User1");
    EXPECT_EQ(after.users.allUsers[1].username, "User3");
    EXPECT_EQ(after.users.allUsers[2].internalNum, "13");
    EXPECT_EQ(after.users.allUsers[2].chanSpy, QStringList{}) << "a record with the name is not another user";
    EXPECT_EQ(after.users.allUsers[0].chanSpy, QStringList{"User3"});
    EXPECT_EQ(after.users.allUsers[0].blfKeys,
              (QList<BlfKey>{key(0, "", ""), key(6, "User2", "custom"), key(2, "User3", "Ann"), key(3, "User2")}));

    // Groups and contact groups.
    EXPECT_EQ(after.groups.allGroups[0].users, QStringList{"User1"});
    EXPECT_EQ(after.groups.allGroups[1].users, QStringList{"User3"});
    ASSERT_EQ(after.contactGrps.listeGroupes[0].listUsers.size(), 1);
    EXPECT_EQ(after.contactGrps.listeGroupes[0].listUsers[0].username, "User1");

    // Dialplans: each module type of the table, and the access list.
    const Dialplan& d1 = after.dialplans.allDialPlans[0];
    const Dialplan& old1 = before.dialplans.allDialPlans[0];
    EXPECT_EQ(at<UserCallModule>(d1, 0).user, QString(""));
    EXPECT_EQ(d1.modules[1], old1.modules[1]) << "a call module with no user stays the same object";
    // A voicemail module is not left without a destination: it falls back to EntrepriseVm.
    EXPECT_EQ(at<VoicemailModule>(d1, 2).destination, "EntrepriseVm");
    // Compares pointers: a module that names another user is carried over as the same object, not
    // as an equal copy.
    EXPECT_EQ(d1.modules[3], old1.modules[3]);
    EXPECT_EQ(at<ExtendedQueueModule>(d1, 4).agents, QList<QString>{"User3"});
    ASSERT_EQ(at<GroupModule>(d1, 5).allChild.size(), 1);
    EXPECT_EQ(at<GroupModule>(d1, 5).allChild[0].name, "User1");
    EXPECT_TRUE(at<TestStatusModule>(d1, 6).users.isEmpty());
    EXPECT_EQ(at<UsersGroupModule>(d1, 7).allChild, QList<QString>{"User1"});
    EXPECT_EQ(at<UserCallModule>(d1, 0).name, "Module1") << "the module keeps its other fields";
    EXPECT_EQ(d1.allowedUsers, QList<QString>{"User1"});
    EXPECT_EQ(after.dialplans.allDialPlans[1], before.dialplans.allDialPlans[1]);
    // The deletion must replace an affected module with a changed copy, because old and new
    // documents share the others.
    EXPECT_EQ(at<UserCallModule>(old1, 0).user, QString("User2")) << "the old document is untouched";

    // Kept as they were.
    EXPECT_EQ(after.devices, before.devices);
    EXPECT_EQ(after.incomingRoutes, before.incomingRoutes);
    EXPECT_EQ(after.hotelRoom, before.hotelRoom);
    EXPECT_EQ(after.globalConfig, before.globalConfig);
}

TEST_F(UserDeletionTest, SectionsThatDoNotNameTheUserStayQuiet)
{
    setDocument(everywhereUser2());
    auto& users = container.get(usersControllerProvider);
    struct Watch
    {
        const char* name;
        // The base class lets controllers of different types stand in one array.
        state::HolderBase& holder;
        int expected;
        int count = 0;
    };
    Watch watches[] = {
        {"users", users, 1},
        {"groups", container.get(groupsControllerProvider), 0},
        {"contact groups", container.get(contactGroupsSectionProvider), 0},
        {"dialplans", container.get(dialplansSectionProvider), 0},
        {"devices", container.get(devicesSectionProvider), 0},
    };
    std::vector<state::Subscription> subs;
    // The callback refers to the array element itself. The array is declared before the
    // subscriptions, so it outlives them.
    for (auto& w : watches)
        subs.push_back(w.holder.listen([&w] { ++w.count; }));

    users.deleteUser(makeUser("User3")); // in a group, a queue and a key, not in a contact group
    // User3 leaves the list and also User1's chanSpy and keys, yet the section notifies once, as
    // all of it is one write.
    EXPECT_EQ(watches[0].count, 1);
    EXPECT_EQ(watches[1].count, 1) << "Group2 names User3";
    EXPECT_EQ(watches[2].count, 0);
    // User3 is an agent of Module5 and the destination of Module4, so the dialplans change as
    // well.
    EXPECT_EQ(watches[3].count, 1);
    EXPECT_EQ(watches[4].count, 0);

    for (auto& w : watches)
        w.count = 0;
    // A new user is named in nothing: only the user list changes.
    const User lone = users.addNewUser();
    // Adding counted one change of the user list and this deletion counts the second, hence the 2
    // expected below.
    users.deleteUser(lone);
    for (auto& w : watches)
        EXPECT_EQ(w.count, std::string(w.name) == "users" ? 2 : 0) << w.name;

    // A name no record has writes nothing at all.
    int written = 0;
    // Listens to the whole document, so that a write to a section not watched above would count
    // too.
    auto s = container.get(accountConfigControllerProvider).listen([&] { ++written; });
    users.deleteUser(makeUser("Nobody"));
    EXPECT_EQ(written, 0);
}

} // namespace
} // namespace halix::test
