/*
 * Exercises the rules for adding, selecting, editing and deleting groups, hotel rooms and
 * conferences, first against the shared account document and then, for the quota and caller-number
 * rules, as plain functions. A store test builds a document, installs it with setDocument, calls a
 * controller from the container, then reads document() again to see what was written. Selections
 * are checked the same way: an edit passed to updateState must appear in the document, not just in
 * the selection. The tables also pin how the numbering rules differ, since groups and rooms fill
 * the first gap while conferences go past the highest channel.
 */
#include "controllers/selection/site/ConferencesSelectionController.h"
#include "controllers/selection/site/GroupsSelectionController.h"
#include "controllers/selection/site/RoomSelectionController.h"
#include "controllers/site/conferences/ConferencesController.h"
#include "controllers/site/global/GlobalConfigController.h"
#include "controllers/site/groups/GroupsController.h"
#include "controllers/site/hotel/HotelRoomController.h"
#include "pages/site/GroupsPage.h"
#include "site_pages/SitePagesFixture.h"
#include "support/ScopedEnv.h"
#include "utils/site/HotelUtils.h"

#include <QRegularExpression>

namespace halix::test {
namespace {

using models::ConferenceConfig;
using models::Group;
using models::Room;

// The label is derived from the name so that a test can tell an edited label from an untouched
// one. An omitted pickup leaves the group supervising nothing, not even itself.
Group groupNamed(const QString& name, QStringList pickup = {})
{
    Group group;
    group.groupName = name;
    group.label = name + QStringLiteral(" label");
    group.pickup = std::move(pickup);
    return group;
}

// ---- groups ----

using GroupsHolders = SiteStoreTest;

// The new name is the lowest free GroupN, compared exactly, so "group1" and "Group01" leave Group1
// free. Each case installs its own document, so no group carries over from the case before.
TEST_F(GroupsHolders, NewGroupTakesTheFirstFreeNameAndSupervisesOnlyItself)
{
    struct Case
    {
        const char* name;
        QStringList held;
        QString expected;
    };
    // With Group1 and Group3 held, the gap gives Group2. With Group2 listed before Group1 the
    // answer is still Group3, so the search can't rely on the order of the list.
    const Case cases[] = {
        {"none", {}, "Group1"},
        {"gap", {"Group1", "Group3"}, "Group2"},
        {"other_names_do_not_count", {"group1", "Group01", "Sales"}, "Group1"},
        {"full_run", {"Group2", "Group1"}, "Group3"},
    };
    // Declared outside the loop so that the setting holds for every addNewGroup call below, which
    // copies it into emailPass.
    ScopedEnv code("HALIX_GROUP_VOICEMAIL_CODE", QByteArray("4821"));
    for (const Case& c : cases) {
        models::AccountConfig doc;
        for (const QString& name : c.held)
            doc.groups.allGroups.append(groupNamed(name));
        setDocument(doc);
        auto& groups = container.get(groupsControllerProvider);
        const Group added = groups.addNewGroup(QStringLiteral("New group"));
        EXPECT_EQ(added.groupName, c.expected) << c.name;
        EXPECT_EQ(added.pickup, QStringList{c.expected}) << c.name;
        EXPECT_EQ(added.emailPass, QStringLiteral("4821")) << c.name;
        EXPECT_EQ(added.presNum, QStringLiteral("MyNumber")) << c.name;
        // The size and the last record together show that one group was appended and that the
        // returned value equals the stored one.
        ASSERT_EQ(document().groups.allGroups.size(), c.held.size() + 1) << c.name;
        EXPECT_EQ(document().groups.allGroups.last(), added) << c.name;
    }
}

// Deletion takes out the first record of the name but strips that name from the pickup of the
// groups that stay. Group2 is held twice here to tell these two rules apart.
TEST_F(GroupsHolders, DeletionCleansEverySupervisionAndNothingElse)
{
    models::AccountConfig doc;
    doc.groups.allGroups = {groupNamed("Group1", {"Group1", "Group2"}), groupNamed("Group2", {"Group2"}),
                            groupNamed("Group3", {"Group2", "Group3", "Group2"}), groupNamed("Group2", {"Group2"})};
    // The user is there only to show that a group deletion leaves another section of the document
    // as it was.
    models::User user;
    user.username = QStringLiteral("User1");
    doc.users.allUsers = {user};
    setDocument(doc);
    auto& groups = container.get(groupsControllerProvider);
    // The argument has an empty pickup, unlike the stored Group2, so the match can't depend on the
    // whole record being equal.
    groups.deleteGroup(groupNamed("Group2"));

    const QList<Group>& after = document().groups.allGroups;
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].pickup, QStringList{"Group1"});
    EXPECT_EQ(after[1].pickup, QStringList{"Group3"});       // every occurrence, not only the first
    EXPECT_EQ(after[2].groupName, QStringLiteral("Group2")); // the second record of that name stays
    EXPECT_EQ(document().users, doc.users);

    // A name that no group has writes nothing.
    const auto before = documentPointer();
    // Comparing pointers instead of contents also catches a deletion that stores a new but equal
    // document.
    groups.deleteGroup(groupNamed("Group9"));
    EXPECT_EQ(documentPointer(), before);
}

TEST_F(GroupsHolders, SelectionIsNotAToggleAndEditsTheRecordOfItsName)
{
    models::AccountConfig doc;
    doc.groups.allGroups = {groupNamed("Group1"), groupNamed("Group2")};
    setDocument(doc);
    auto& selection = container.get(groupsSelectionControllerProvider);
    // Selecting the same group twice must keep it selected; rooms behave the other way and are
    // deselected by a second call.
    selection.selectGroup(groupNamed("Group2"));
    selection.selectGroup(groupNamed("Group2"));
    ASSERT_TRUE(selection.selectedGroup());
    EXPECT_EQ(selection.selectedGroup()->groupName, QStringLiteral("Group2"));

    Group edited = *selection.selectedGroup();
    edited.label = QStringLiteral("Sales");
    // The edited copy finds its record by groupName, so the name must stay unchanged here while
    // the label varies.
    selection.updateState(edited);
    EXPECT_EQ(document().groups.allGroups[1].label, QStringLiteral("Sales"));
    EXPECT_EQ(selection.selectedGroup()->label, QStringLiteral("Sales"));

    // Since a repeated selection doesn't clear, passing nullopt is the way this test empties it.
    selection.selectGroup(std::nullopt);
    EXPECT_FALSE(selection.hasSelection());
}

// The caller numbers offered after "MyNumber": exactly two ten-digit numbers, or none.
TEST(GroupRules, CallerNumbersComeFromTheSetting)
{
    struct Case
    {
        const char* setting;
        QStringList offered;
    };
    // Spaces around a number are dropped. One bad entry discards the good one too:
    // "0140000001,01400000AB" offers only "MyNumber", although its second part has ten characters.
    const Case cases[] = {
        {"0140000001,0140000002", {"MyNumber", "0140000001", "0140000002"}},
        {" 0140000001 , 0140000002 ", {"MyNumber", "0140000001", "0140000002"}},
        {"", {"MyNumber"}},
        {"0140000001", {"MyNumber"}},
        {"0140000001,0140000002,0140000003", {"MyNumber"}},
        {"0140000001,01400000", {"MyNumber"}},
        {"0140000001,01400000AB", {"MyNumber"}},
    };
    for (const Case& c : cases) {
        // Set anew for each case before the call, so callerNumbers has to read the setting when
        // called and not keep an earlier result.
        const ScopedEnv setting("HALIX_GROUP_CALLER_NUMBERS", QByteArray(c.setting));
        EXPECT_EQ(ui::GroupsPage::callerNumbers(), c.offered) << c.setting;
    }
}

// ---- hotel ----

using HotelHolders = SiteStoreTest;

// A room is accepted while users plus half the rooms is strictly below the limit, judged before
// the new room is counted. The displayed counter is rounded, so it can't be used for that
// decision.
TEST(HotelRules, QuotaCountsHalfARoomAndTheCounterRoundsHalfAwayFromZero)
{
    struct Case
    {
        qint64 limit;
        qsizetype users, rooms;
        bool accepted;
        qint64 inUse;
    };
    // With limit 10 and 19 rooms, 9.5 is below 10, so a room is accepted though the counter
    // already shows 10; the 20th room makes it exactly 10 and refuses the next. A limit of 0
    // accepts none, as 0 is not below 0.
    const Case cases[] = {
        {5, 4, 0, true, 4},  // 4 < 5
        {5, 4, 1, true, 5},  // 4.5 < 5
        {5, 4, 2, false, 5}, // 5 >= 5
        {5, 2, 3, true, 4},  // 3.5 < 5, the counter shows 4
        {5, 5, 0, false, 5}, {0, 0, 0, false, 0}, {10, 0, 19, true, 10}, {10, 0, 20, false, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotelUtils::canAddRoom(c.rooms, c.users, c.limit), c.accepted)
            << c.limit << " " << c.users << " " << c.rooms;
        EXPECT_EQ(HotelUtils::extensionsInUse(c.rooms, c.users), c.inUse) << c.users << " " << c.rooms;
    }
}

TEST(HotelRules, RoomNumbersAndOfferedSdas)
{
    struct Case
    {
        QList<qint64> numbers;
        qint64 expected;
    };
    // The lowest unused number from 1 wins: {2, 3} gives 1, and the duplicate in {1, 1, 2} doesn't
    // shift the result from 3.
    const Case cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{2, 3}, 1}, {{1, 1, 2}, 3}};
    for (const Case& c : cases) {
        QList<Room> rooms;
        for (qint64 n : c.numbers)
            rooms.append(roomNumbered(n));
        EXPECT_EQ(HotelUtils::firstFreeRoomNumber(rooms), c.expected);
    }

    const QList<models::SDA> all{{"0100", 0}, {"0200", 0}, {"0300", 0}};
    // Room 1 holds 0100, room 2 holds 0300 and room 3 holds none. A room is offered the numbers
    // that no other room holds, its own included, so room 1 gets 0100 and 0200.
    const QList<Room> rooms{roomNumbered(1, "0100"), roomNumbered(2, "0300"), roomNumbered(3)};
    EXPECT_EQ(HotelUtils::offeredRoomSdas(all, rooms, 1), (QStringList{"0100", "0200"}));
    EXPECT_EQ(HotelUtils::offeredRoomSdas(all, rooms, 3), (QStringList{"0200"}));
    // "Other" is judged by number: a copy of room 1 with another sip keeps room 1's SDA.
    EXPECT_EQ(HotelUtils::offeredRoomSdas(all, rooms, 2), (QStringList{"0200", "0300"}));
}

// The new room takes the first free number, and its sip and displayed name are built from it. Its
// language comes from the language controller, with "fr" used while no value is available.
TEST_F(HotelHolders, NewRoomFieldsAndLanguageFallbacks)
{
    struct Case
    {
        const char* name;
        state::AsyncValue<QString> language;
        QString expected;
        bool consoleLine;
    };
    // Loading and failure both fall back to "fr", but only the failure writes a console line,
    // which carries the error text.
    const Case cases[] = {
        {"loaded", {false, QStringLiteral("de"), std::nullopt, 9}, "de", false},
        {"loading", {true, std::nullopt, std::nullopt, 9}, "fr", false},
        {"failed", {false, std::nullopt, QStringLiteral("boom"), 9}, "fr", true},
    };
    for (const Case& c : cases) {
        models::AccountConfig doc;
        doc.context = QStringLiteral("acme");
        doc.hotelRoom.overflow = QStringLiteral("DialPlan1");
        doc.hotelRoom.allRooms = {roomNumbered(1), roomNumbered(2), roomNumbered(4)};
        setDocument(doc);
        setLanguage(c.language);
        // Created before addNewRoom so that its output is caught, and once per case so that one
        // case's line can't count for another.
        ConsoleCapture console;
        const Room room = container.get(hotelRoomControllerProvider).addNewRoom();
        EXPECT_EQ(room.number, 3) << c.name;
        EXPECT_EQ(room.sip, QStringLiteral("SIPH_acme_3")) << c.name;
        EXPECT_EQ(room.affName, QStringLiteral("Room 3")) << c.name;
        EXPECT_EQ(room.language, c.expected) << c.name;
        // The password is checked by shape alone: exactly eleven ASCII letters or digits.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{11}$")).match(room.pass).hasMatch()) << c.name;
        EXPECT_EQ(room.port, 1) << c.name;
        EXPECT_TRUE(room.isLocal) << c.name;
        EXPECT_TRUE(room.driver.isEmpty() && room.mac.isEmpty() && room.macID.isEmpty() && room.sda.isEmpty());
        EXPECT_EQ(console.contains(QStringLiteral("HotelRoomController.addNewRoom LanguageController error : boom")),
                  c.consoleLine)
            << c.name;
        ASSERT_EQ(document().hotelRoom.allRooms.size(), 4) << c.name;
        EXPECT_EQ(document().hotelRoom.allRooms.last(), room) << c.name;
        // Adding a room must keep the other hotel settings, here the overflow, when the section is
        // written back.
        EXPECT_EQ(document().hotelRoom.overflow, QStringLiteral("DialPlan1")) << c.name;
    }
}

// The selection holds a sip, and the room is looked up by it. Selecting a different sip moves the
// selection; selecting the held one clears it.
TEST_F(HotelHolders, SelectionTogglesBySipAndEditsTheRoomOfThatSip)
{
    models::AccountConfig doc;
    doc.hotelRoom.allRooms = {roomNumbered(1), roomNumbered(2)};
    setDocument(doc);
    auto& selection = container.get(roomSelectionControllerProvider);
    selection.selectRoom(roomNumbered(1));
    EXPECT_EQ(selection.get(), QStringLiteral("SIPH_ctx_1"));
    selection.selectRoom(roomNumbered(2));
    EXPECT_EQ(selection.get(), QStringLiteral("SIPH_ctx_2"));
    Room edited = *selection.selectedRoom();
    edited.affName = QStringLiteral("Suite");
    selection.updateState(edited);
    EXPECT_EQ(document().hotelRoom.allRooms[1].affName, QStringLiteral("Suite"));
    // The edited room differs from the original in affName, yet it still toggles the selection
    // off, because only the sip is compared.
    selection.selectRoom(edited);
    EXPECT_FALSE(selection.hasSelection());

    container.get(hotelRoomControllerProvider).deleteRoom(roomNumbered(1));
    ASSERT_EQ(document().hotelRoom.allRooms.size(), 1);
    EXPECT_EQ(document().hotelRoom.allRooms[0].affName, QStringLiteral("Suite"));
}

// ---- conferences and global settings ----

using ConferenceHolders = SiteStoreTest;

// A new channel is the highest one plus 1, or 1 for an empty list. Conferences sit inside the
// global section, so the unrelated settings there must survive each write.
TEST_F(ConferenceHolders, ChannelsAreOneAboveTheHighestAndWriteThroughTheGlobalSection)
{
    struct Case
    {
        QList<qint64> channels;
        qint64 expected;
    };
    // Gaps are not filled: {1, 2, 5} gives 6, not 3. {5, 1} gives 6 as well, so the highest is
    // sought and not read from the last entry.
    const Case cases[] = {{{}, 1}, {{1, 2, 5}, 6}, {{5, 1}, 6}, {{0}, 1}};
    for (const Case& c : cases) {
        models::AccountConfig doc;
        doc.globalConfig.crmServer = QStringLiteral("crm.example");
        doc.globalConfig.defaultUser = QStringLiteral("User1");
        for (qint64 channel : c.channels) {
            ConferenceConfig conference;
            conference.conferenceChannel = channel;
            // Existing conferences carry a join sound so that the check below can show that a new
            // one doesn't inherit it.
            conference.soundJoin = QStringLiteral("join.wav");
            doc.globalConfig.conferences.append(conference);
        }
        setDocument(doc);
        const ConferenceConfig added = container.get(conferencesControllerProvider).addNewConference();
        EXPECT_EQ(added.conferenceChannel, c.expected);
        EXPECT_EQ(added.maxCall, 10);
        EXPECT_FALSE(added.videoMode.has_value());
        EXPECT_FALSE(added.soundJoin.has_value());
        const auto& global = document().globalConfig;
        ASSERT_EQ(global.conferences.size(), c.channels.size() + 1);
        EXPECT_EQ(global.conferences.last(), added);
        EXPECT_EQ(global.crmServer, QStringLiteral("crm.example"));
        EXPECT_EQ(global.defaultUser, QStringLiteral("User1"));
    }
}

TEST_F(ConferenceHolders, SelectionEditsAndDeletionByChannel)
{
    models::AccountConfig doc;
    for (qint64 channel : {1, 2, 3}) {
        ConferenceConfig conference;
        conference.conferenceChannel = channel;
        doc.globalConfig.conferences.append(conference);
    }
    setDocument(doc);
    auto& selection = container.get(conferencesSelectionControllerProvider);
    ConferenceConfig two = doc.globalConfig.conferences[1];
    selection.selectConference(two);
    selection.selectConference(two);
    EXPECT_EQ(selection.get(), 2); // not a toggle
    two.soundLeave = QString();    // a cleared prompt stores ""
    two.videoMode = QStringLiteral("follow_talker");
    selection.updateState(two);
    // The expected optional holds an empty string, which differs from an optional with no value,
    // so a cleared prompt can't pass as one that was never set.
    EXPECT_EQ(document().globalConfig.conferences[1].soundLeave, std::optional<QString>(QString()));
    EXPECT_EQ(document().globalConfig.conferences[1].videoMode, std::optional<QString>("follow_talker"));

    container.get(conferencesControllerProvider).deleteConference(two);
    ASSERT_EQ(document().globalConfig.conferences.size(), 2);
    EXPECT_EQ(document().globalConfig.conferences[1].conferenceChannel, 3);
    // Channel 2 was still selected when its record was deleted, so the selection must now yield no
    // conference instead of a stale copy or its neighbour.
    EXPECT_FALSE(selection.selectedConference());
}

} // namespace
} // namespace halix::test
