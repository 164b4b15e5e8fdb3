/*
 * Checks json::copyWith on records of the sample account document, and the values a new Group and
 * its voicemail code start with. Each copy test passes a lambda that changes several fields, then
 * compares the copy with the source: some changes must show in the copy, while others must give
 * way to the source's value. The voicemail tests set HALIX_GROUP_VOICEMAIL_CODE through ScopedEnv
 * before asking PasswordUtils for a code, because that setting decides whether the code is fixed
 * or random.
 */
#include "ConfigFixtures.h"
#include "utils/PasswordUtils.h"

#include "models/AccountConfig.h"
#include "models/Contact.h"
#include "support/ConsoleCapture.h"
#include "support/ScopedEnv.h"

#include <QRegularExpression>

using namespace halix;
using namespace halix::models;
using halix::json::Json;
using halix::test::fixture;
using halix::test::pointer;
using halix::test::ScopedEnv;

namespace {

// Reads the fixture again on each call, so a test gets a document of its own. The tests rely on
// its contents, such as two users, a second device and a first group with call recording on.
AccountConfig sampleConfig()
{
    return json::read<AccountConfig>(fixture(QStringLiteral("account_config.json")));
}

} // namespace

TEST(CopyWith, CarriedFieldsKeepTheSourceValue)
{
    const AccountConfig config = sampleConfig();
    const User& user = config.users.allUsers.at(0);
    // Only the new name survives here. The logo, lastInternalNum and fennixId are carried fields:
    // the copy takes them from the source whatever the lambda assigns.
    const User userCopy = json::copyWith(user, [](User& u) {
        u.name = QStringLiteral("Moreau");
        u.logo = QStringLiteral("other.png");
        u.lastInternalNum = std::nullopt;
        u.fennixId = QStringLiteral("F-2");
    });
    EXPECT_EQ(userCopy.name, QStringLiteral("Moreau"));
    EXPECT_EQ(userCopy.logo, user.logo);
    EXPECT_EQ(userCopy.lastInternalNum, user.lastInternalNum);
    EXPECT_EQ(userCopy.fennixId, user.fennixId);
    EXPECT_EQ(user.name, QStringLiteral("Martin"));

    const Group& group = config.groups.allGroups.at(0);
    // The lambda below sets false, so the carried value can only be told apart from it when the
    // source holds true.
    ASSERT_TRUE(group.callRecording);
    const Group groupCopy = json::copyWith(group, [](Group& g) {
        g.label = QStringLiteral("x");
        g.callRecording = false;
    });
    // Starts from the source and changes the label alone, so the comparison covers the carried
    // callRecording together with the rest of the record.
    Group expected = group;
    expected.label = QStringLiteral("x");
    EXPECT_EQ(groupCopy, expected);

    const Room& room = config.hotelRoom.allRooms.at(0);
    const Room roomCopy = json::copyWith(room, [](Room& r) {
        r.sip = QStringLiteral("SIP_new");
        r.port = 1;
        r.isLocal = true;
        r.macID = QStringLiteral("m");
    });
    EXPECT_EQ(roomCopy.sip, QStringLiteral("SIP_new"));
    // Port 7 and the empty macID are the source room's values; the 1 and "m" set by the lambda
    // must not appear.
    EXPECT_EQ(roomCopy.port, 7);
    EXPECT_FALSE(roomCopy.isLocal);
    EXPECT_EQ(roomCopy.macID, QString());

    const Device& device = config.devices.allDevices.at(1);
    const Device deviceCopy = json::copyWith(device, [](Device& d) {
        d.msisdn = std::nullopt;
        d.portBorne = 0;
        d.isHotel = false;
        d.customMac = true;
    });
    // An optional field that is not carried can be cleared through a copy, unlike lastInternalNum
    // above.
    EXPECT_FALSE(deviceCopy.msisdn.has_value());
    EXPECT_EQ(deviceCopy.portBorne, 5061);
    EXPECT_TRUE(deviceCopy.isHotel);
    EXPECT_TRUE(deviceCopy.customMac);

    const ConferenceConfig& conference = config.globalConfig.conferences.at(0);
    const ConferenceConfig conferenceCopy = json::copyWith(conference, [](ConferenceConfig& c) {
        c.conferenceChannel = 99;
        c.soundJoin = std::nullopt;
    });
    EXPECT_EQ(conferenceCopy.conferenceChannel, 10);
    EXPECT_FALSE(conferenceCopy.soundJoin.has_value());

    const HotelRoom hotelCopy = json::copyWith(config.hotelRoom, [](HotelRoom& h) {
        h.overflow = QString();
        h.services.clear();
    });
    EXPECT_EQ(hotelCopy.overflow, QString());
    EXPECT_EQ(hotelCopy.services, config.hotelRoom.services);
    EXPECT_EQ(hotelCopy.allRooms, config.hotelRoom.allRooms);

    Contact contact;
    // The owner is set first so that a cleared one would show: a carried field cannot be emptied
    // by the lambda, while the email is taken from it.
    contact.owner = QStringLiteral("acme42");
    const Contact contactCopy = json::copyWith(contact, [](Contact& c) {
        c.owner = std::nullopt;
        c.email = QStringLiteral("a@b.example");
    });
    EXPECT_EQ(contactCopy.owner, QStringLiteral("acme42"));
    EXPECT_EQ(contactCopy.email, QStringLiteral("a@b.example"));
}

TEST(CopyWith, DocumentKeepsContextAndMacDriversAndSharesUnchangedSections)
{
    const AccountConfig config = sampleConfig();
    Users users = config.users;
    // Works on a separate Users value, so config still has its two users when the copy has one.
    users.allUsers.removeFirst();
    const AccountConfig copy = json::copyWith(config, [&](AccountConfig& c) {
        c.users = users;
        c.context = QStringLiteral("other");
        c.macDrivers = MacDrivers{};
    });
    EXPECT_EQ(copy.users.allUsers.size(), 1);
    EXPECT_EQ(config.users.allUsers.size(), 2);
    EXPECT_EQ(copy.context, QStringLiteral("acme42"));
    EXPECT_EQ(copy.macDrivers, config.macDrivers);
    // Unchanged lists are shared with the source, not duplicated.
    EXPECT_TRUE(copy.devices.allDevices.isSharedWith(config.devices.allDevices));
    EXPECT_TRUE(copy.groups.allGroups.isSharedWith(config.groups.allGroups));
    // The lambda assigned an empty MacDrivers, so a shared list here shows that the source's value
    // was put back, not rebuilt.
    EXPECT_TRUE(copy.macDrivers.macInfos.isSharedWith(config.macDrivers.macInfos));
}

TEST(GroupEmpty, NewGroupTakesTheDocumentedValues)
{
    // Must be in force before defaultGroupVoicemailCode() runs below; it turns an otherwise random
    // code into the known 4821.
    ScopedEnv env("HALIX_GROUP_VOICEMAIL_CODE", QByteArray("4821"));
    const Group g =
        Group::Empty(QStringLiteral("Group3"), QStringLiteral("Sales"), PasswordUtils::defaultGroupVoicemailCode());
    EXPECT_EQ(g.groupName, QStringLiteral("Group3"));
    EXPECT_EQ(g.label, QStringLiteral("Sales"));
    EXPECT_EQ(g.type, QString());
    EXPECT_EQ(g.pickup, QStringList{QStringLiteral("Group3")});
    EXPECT_TRUE(g.users.isEmpty());
    EXPECT_EQ(g.presNum, QStringLiteral("MyNumber"));
    EXPECT_TRUE(g.allowLocal);
    EXPECT_FALSE(g.allowMobile || g.allowInternational || g.allowInternationalMobile || g.allowSurcharged ||
                 g.allowShort || g.callRecording);
    EXPECT_TRUE(g.sendVoicemail);
    EXPECT_FALSE(g.deleteVoicemail || g.readCallerNumber || g.readEnvelope);
    EXPECT_EQ(g.emailPass, QStringLiteral("4821"));

    // A second group shows that groups do not share their lists: a member added to this one must
    // not appear in the first.
    Group other = Group::Empty(QStringLiteral("Group4"), QStringLiteral("Support"), QStringLiteral("1234"));
    other.users.append(QStringLiteral("alice"));
    EXPECT_TRUE(g.users.isEmpty());
    EXPECT_EQ(g.pickup, QStringList{QStringLiteral("Group3")});
}

TEST(GroupEmpty, VoicemailCodeFromTheSettingOrDrawnAtRandom)
{
    const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // A valid setting is used as it stands, and 0042 shows that leading zeros are kept. A setting
    // that is not four digits gives random codes and a console message, while an unset or empty
    // one gives random codes silently.
    const struct
    {
        std::optional<QByteArray> setting;
        bool usesSetting;
        bool complains;
    } cases[] = {
        {QByteArray("0042"), true, false}, {std::nullopt, false, false},   {QByteArray("12345"), false, true},
        {QByteArray("12a4"), false, true}, {QByteArray(""), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting->constData() : "(unset)");
        ScopedEnv env("HALIX_GROUP_VOICEMAIL_CODE", c.setting);
        test::ConsoleCapture console;
        QSet<QString> codes;
        // Twenty random draws are practically certain to give more than one distinct code, whereas
        // a fixed setting leaves a single entry in the set.
        for (int i = 0; i < 20; ++i) {
            const QString code = PasswordUtils::defaultGroupVoicemailCode();
            EXPECT_TRUE(fourDigits.match(code).hasMatch()) << code.toStdString();
            codes.insert(code);
        }
        if (c.usesSetting)
            EXPECT_EQ(codes, QSet<QString>{QString::fromLatin1(*c.setting)});
        else
            EXPECT_GT(codes.size(), 1); // never one constant for every group
        EXPECT_EQ(!console.lines().isEmpty(), c.complains);
        // A complaint must not repeat the refused value: for 12345, no console line may contain
        // 12345. Unset and empty settings are left out, as the first has no value to look for and
        // every line contains the empty string.
        for (const auto& line : console.lines())
            EXPECT_FALSE(c.setting && !c.setting->isEmpty() && line.contains(QString::fromLatin1(*c.setting)));
    }
}
