/*
 * Checks which internal numbers, incoming and outgoing numbers and devices a user can be offered.
 * Except for outgoing numbers, that is what no user of another name holds, including what the user
 * already has. The functions take settings and lists as plain arguments, so no container is
 * needed.
 */
#include "users/UsersFixture.h"
#include "utils/users/UserTelephonyUtils.h"

namespace halix::test {
namespace {

using namespace models;

TEST(TelephonyEntries, OnlyWhatNoOtherUserHolds)
{
    AdminConfig params;
    params.plageMin = 10;
    params.plageMax = 12;
    params.allSda = {SDA{"0100"}, SDA{"0200"}, SDA{"0300"}};
    User me = makeUser("User1", "12");
    me.sdaIn = "0300";
    me.telRes = {"Device3"};
    User other = makeUser("User2", "11");
    other.sdaIn = "0100";
    other.sdaOut = "0200";
    other.telRes = {"Device1"};
    User sameName = makeUser("User1", "10"); // the same name is the same user
    sameName.sdaIn = "0200";
    const QList<User> users = {me, other, sameName};

    // User1 is offered 10 and 12 although both are taken, because both holders bear that name; 11
    // belongs to User2.
    EXPECT_EQ(UserTelephonyUtils::freeInternalNumbers(params, users, "User1"), (QStringList{"10", "12"}));
    EXPECT_EQ(UserTelephonyUtils::freeInternalNumbers(params, users, "User2"), (QStringList{"11"}));
    // An incoming number is blocked by another user's sdaIn, not by sdaOut: 0200 is User2's
    // outgoing number and still free for User1.
    EXPECT_EQ(UserTelephonyUtils::freeIncomingSdas(params, users, "User1"), (QStringList{"0200", "0300"}));
    EXPECT_EQ(UserTelephonyUtils::freeIncomingSdas(params, users, "User2"), (QStringList{"0100"}));
    EXPECT_EQ(UserTelephonyUtils::outgoingSdas(params), (QStringList{"0100", "0200", "0300"}))
        << "an outgoing number may be shared";

    QList<Device> devices;
    for (const char* name : {"Device1", "Device2", "Device3"}) {
        Device d;
        d.name = name;
        devices.append(d);
    }
    QStringList offered;
    for (const Device& d : UserTelephonyUtils::freeDevices(devices, users, "User1"))
        offered.append(d.name);
    // Device2 has no holder and is offered to both users; Device1 and Device3 go just to their
    // own.
    EXPECT_EQ(offered, (QStringList{"Device2", "Device3"}));
    offered.clear();
    for (const Device& d : UserTelephonyUtils::freeDevices(devices, users, "User2"))
        offered.append(d.name);
    EXPECT_EQ(offered, (QStringList{"Device1", "Device2"}));
}

TEST(TelephonyEntries, AHugeRangeIsRefusedWithAClearError)
{
    AdminConfig params;
    params.plageMin = 0;
    params.plageMax = std::numeric_limits<qint64>::max();
    EXPECT_THROW(UserTelephonyUtils::freeInternalNumbers(params, {}, "User1"), std::length_error);
    // A reversed range, 13 to 12, is empty and not an error.
    params.plageMax = 12;
    params.plageMin = 13;
    EXPECT_TRUE(UserTelephonyUtils::freeInternalNumbers(params, {}, "User1").isEmpty());
}

} // namespace
} // namespace halix::test
