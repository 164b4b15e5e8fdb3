/*
 * Checks the plain-text summary of a site's configuration by comparing it whole with an expected
 * text. One builder makes a small site whose records each bring out a different line shape, and
 * another writes the matching text with the passwords as parameters, so a single expectation
 * serves the masked and the revealed form. The two must be changed together, since a single
 * differing line fails the comparison. Further tests cover an empty site and the condition under
 * which the section on used devices appears.
 */
#include "i18n/Translation.h"
#include "utils/site/ConfigSummaryUtils.h"

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using namespace models;

class ConfigSummary : public testing::Test
{
protected:
    // The expected texts are English, so that catalogue must be installed before a summary is
    // built; if it fails to load, the test stops here.
    void SetUp() override
    {
        AppLocalizations english(QStringLiteral("en"));
        ASSERT_TRUE(english.load());
        AppLocalizations::install(english);
    }
    // Labels reach the builder through a lookup function, here the installed translations.
    // `reveal` chooses between real passwords and the mask.
    static QString build(const ConfigSummarySources& sources, bool reveal)
    {
        return ConfigSummaryUtils::buildText(
            sources, [](const QString& key) { return getTranslation(key); }, reveal);
    }
};

// Fields not given here keep their defaults, and the summary leaves out the lines of empty ones.
Device device(const char* name, const char* sip, const char* password)
{
    Device d;
    d.name = QString::fromLatin1(name);
    d.sip = QString::fromLatin1(sip);
    d.password = QString::fromLatin1(password);
    return d;
}

// Every line shape: a user with two phones, a device shared by two users, a DHCP device, two
// devices nobody names, a hotel line, a group with an unknown member, a route to a dialplan,
// a conference route and a route to a missing dialplan.
ConfigSummarySources smallSite()
{
    ConfigSummarySources s;
    User alice;
    alice.username = QStringLiteral("User1");
    alice.name = QStringLiteral("Durand");
    alice.firstname = QStringLiteral("Alice");
    alice.userLogin = QStringLiteral("alice");
    alice.userPassword = QStringLiteral("pw1");
    alice.voicemailPswd = QStringLiteral("1111");
    alice.email = QStringLiteral("a@x.fr");
    alice.internalNum = QStringLiteral("201");
    alice.sdaIn = QStringLiteral("0100");
    // Two references, of which Device2 is named again by Bob. It is therefore printed under both
    // accounts, but once among the used devices.
    alice.telRes = {QStringLiteral("Device1"), QStringLiteral("Device2")};
    // Bob has no email and no incoming number, so his account shows neither line.
    User bob;
    bob.username = QStringLiteral("User2");
    bob.name = QStringLiteral("Martin");
    bob.firstname = QStringLiteral("Bob");
    bob.userLogin = QStringLiteral("bob");
    bob.userPassword = QStringLiteral("pw2");
    bob.voicemailPswd = QStringLiteral("2222");
    bob.internalNum = QStringLiteral("202");
    bob.telRes = {QStringLiteral("Device2")};
    s.users = {alice, bob};

    Device d1 = device("Device1", "SIP1", "dp1");
    d1.driver = QStringLiteral("yealink");
    d1.mac = QStringLiteral("AA");
    d1.label = QStringLiteral("Desk");
    d1.useDHCP = true;
    // Set although DHCP is on, to show that DHCP wins: the expected line reads "IP address : DHCP"
    // and this address appears nowhere.
    d1.ip = QStringLiteral("10.9.9.9");
    Device d2 = device("Device2", "SIP2", "dp2");
    d2.ip = QStringLiteral("10.0.0.2");
    d2.netMask = QStringLiteral("255.255.255.0");
    d2.gateway = QStringLiteral("10.0.0.1");
    d2.dns = QStringLiteral("8.8.8.8");
    // No user names Device3 or Device4, so they are printed nowhere. They also make four devices
    // against three references (two from Alice, one from Bob), and that difference brings in the
    // used devices section.
    s.devices = {d1, d2, device("Device3", "SIP3", "dp3"), device("Device4", "SIP4", "dp4")};

    Room room;
    room.number = 1;
    room.sda = QStringLiteral("0300");
    room.sip = QStringLiteral("SIPH_acme_1");
    room.pass = QStringLiteral("rp1");
    room.affName = QStringLiteral("Room 1");
    s.rooms = {room};

    Group sales;
    sales.groupName = QStringLiteral("Group1");
    sales.label = QStringLiteral("Sales");
    // "Ghost" matches no user and is dropped silently, leaving Alice as the group's only line.
    sales.users = {QStringLiteral("User1"), QStringLiteral("Ghost")};
    // Two permissions are on and the others keep their default, so the list shows both "Yes" and
    // "No".
    sales.allowLocal = true;
    sales.allowShort = true;
    s.groups = {sales};

    IncomingRoute main;
    main.dialplan = QStringLiteral("DialPlan1");
    main.sdas = {QStringLiteral("0200")};
    IncomingRoute conference;
    // The type alone decides this line: no dialplan is set and none is mentioned.
    conference.type = QStringLiteral("Conference");
    conference.sdas = {QStringLiteral("0400")};
    IncomingRoute missing;
    // No dialplan has this name, so its label prints as "None". The route's two numbers give a
    // line each.
    missing.dialplan = QStringLiteral("DialPlan9");
    missing.sdas = {QStringLiteral("0500"), QStringLiteral("0600")};
    s.routes = {main, conference, missing};

    Dialplan dialplan;
    dialplan.name = QStringLiteral("DialPlan1");
    dialplan.label = QStringLiteral("Main");
    s.dialplans = {dialplan};
    return s;
}

// The parameters are the secrets in order of appearance: login and voicemail password of Alice,
// then of Bob, then the passwords of the two devices and of the room.
QString golden(const QString& p1, const QString& v1, const QString& p2, const QString& v2, const QString& d1,
               const QString& d2, const QString& r1)
{
    // Kept as lists because the same lines recur: once under each account that uses the device and
    // once among the used devices.
    const QStringList device1{"SIP login : SIP1", "Password : " + d1, "Driver : yealink",
                              "MAC address : AA", "Label : Desk",     "IP address : DHCP"};
    const QStringList device2{"SIP login : SIP2",         "Password : " + d2,   "IP address : 10.0.0.2",
                              "Net mask : 255.255.255.0", "Gateway : 10.0.0.1", "DNS : 8.8.8.8"};
    QStringList lines{"============",
                      "== Synthesis",
                      "============",
                      "",
                      "Registered users : 2",
                      "Users with a phone : 2",
                      "Users without a phone : 0",
                      "",
                      "============",
                      "== User account",
                      "============",
                      "",
                      "Name : Durand",
                      "First name : Alice",
                      "Password : " + p1,
                      "Voicemail password : " + v1,
                      "Email : a@x.fr",
                      "Internal number : 201",
                      "Incoming DID number : 0100",
                      "",
                      "--- SIP account ---"};
    lines << device1 << ""
          << "--- SIP account ---" << device2 << "";
    lines << "============"
          << "== User account"
          << "============"
          << ""
          << "Name : Martin"
          << "First name : Bob"
          << "Password : " + p2 << "Voicemail password : " + v2 << "Internal number : 202"
          << ""
          << "--- SIP account ---" << device2 << "";
    lines << "============"
          << "== Used devices"
          << "============"
          << "" << device1 << "" << device2 << "";
    lines << "========"
          << "== Hotel"
          << "========"
          << ""
          << "Number : 1"
          << "DID numbers : 0300"
          << "SIP login : SIPH_acme_1"
          << "Password : " + r1 << "Comment : Room 1"
          << "";
    lines << "==========="
          << "== user groups"
          << "==========="
          << ""
          << "--- Group ---"
          << "Label : Sales"
          << ""
          << "alice ; Internal number : 201"
          << ""
          << "Landline : Yes"
          << "Mobile : No"
          << "International : No"
          << "International mobile : No"
          << "Premium-rate : No"
          << "Short numbers : Yes"
          << "";
    // The first line comes from Alice's own incoming number, not from a route; the routes follow
    // after a blank line, in the order they were added.
    lines << "=============="
          << "== Inbound routes"
          << "=============="
          << ""
          << "0100 has a direct forward to Durand Alice"
          << ""
          << "0200 directs to dialplan Main"
          << "0400 Conference"
          << "0500 directs to dialplan None"
          << "0600 directs to dialplan None";
    // Joining puts breaks only between lines, so the text ends without one here. The earlier
    // sections end in an empty entry, which gives the blank line before the next title.
    return lines.join(QLatin1Char('\n'));
}

TEST_F(ConfigSummary, EveryLineShapeMaskedAndRevealed)
{
    // Six bullets whatever the length, so "pw1" and "1111" look alike and the mask does not give
    // the length away.
    const QString mask = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_EQ(build(smallSite(), false), golden(mask, mask, mask, mask, mask, mask, mask));
    EXPECT_EQ(build(smallSite(), true), golden("pw1", "1111", "pw2", "2222", "dp1", "dp2", "rp1"));
}

// The synthesis keeps its zero counts, while sections without entries drop their titles too. The
// text ends with a line break, as the synthesis closes with an empty line.
TEST_F(ConfigSummary, EmptySitePrintsOnlyTheSynthesis)
{
    EXPECT_EQ(build({}, false), QStringLiteral("============\n== Synthesis\n============\n\n"
                                               "Registered users : 0\nUsers with a phone : 0\n"
                                               "Users without a phone : 0\n"));
}

// The comparison is between the number of references, repeats included, and the number of devices;
// which devices are named does not matter. Three users with a device each give 3 against 3 and no
// section. Pointing the third user at Device1 keeps 3 against 3, although Device3 is now unused.
// Removing that user leaves 2 against 3, and the section appears.
TEST_F(ConfigSummary, UsedDevicesOnlyWhenReferencesDifferFromTheDeviceCount)
{
    ConfigSummarySources s;
    for (int i = 1; i <= 3; ++i) {
        User user;
        user.username = QStringLiteral("User%1").arg(i);
        user.telRes = {QStringLiteral("Device%1").arg(i)};
        s.users.append(user);
        // The pointer from `qPrintable` lasts only until the end of this statement, which is
        // enough because `device` copies the text into a QString.
        s.devices.append(device(qPrintable(QStringLiteral("Device%1").arg(i)), "S", "p"));
    }
    EXPECT_FALSE(build(s, false).contains(QStringLiteral("Used devices")));
    s.users[2].telRes = {QStringLiteral("Device1")}; // still 3 references for 3 devices
    EXPECT_FALSE(build(s, false).contains(QStringLiteral("Used devices")));
    s.users.removeLast();
    EXPECT_TRUE(build(s, false).contains(QStringLiteral("Used devices")));
}

} // namespace
} // namespace halix::test
