/*
 * Checks how live phone states reach the chips, from single messages to a real socket. The first
 * tests feed the controller by hand, without a domain, and compare its state map, refresh flips,
 * ignored count and console lines. The flood tests compare messages handled at once with the same
 * messages queued for the event loop. The socket tests sign in to the fake operator, where a
 * subscription opens the connection and dropping it closes it, and they check that the console
 * names no token and stays short whatever the server sends.
 */
#include "controllers/site/devices/DevicesRefreshController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"
#include "devices/DevicesFixture.h"
#include "devices/ThrowCount.h"
#include "support/FakeOperatorDevices.h"
#include "utils/Console.h"

#include <QRegularExpression>

namespace halix::test {
namespace {

using namespace models;

// Messages handled in order, then the state each chip key shows. The site has the devices
// SIP_CTX_1 and A to E and the hotel line room_101 (chip key ROOM_101).
struct EventCase
{
    const char* name;
    QStringList messages;
    // The keys are asked for exactly as written here; one that is not in the map answers Unknown.
    QList<std::pair<QString, DeviceStatus>> shown;
    int flips;   // refresh flag flips
    int ignored; // messages left out of the map
};

class SupervisionEventsTest : public DevicesStoreTest, public testing::WithParamInterface<EventCase>
{
};

// Runs the messages of one case through handleMessage, with no queue or socket between, so the
// results can be read right after the loop.
TEST_P(SupervisionEventsTest, MapAndChips)
{
    const EventCase& c = GetParam();
    models::AccountConfig doc;
    for (const char* sip : {"SIP_CTX_1", "A", "B", "C", "D", "E"})
        doc.devices.allDevices.append(makeDevice(QStringLiteral("phone ") + sip, QString::fromLatin1(sip)));
    models::Room room;
    room.sip = QStringLiteral("room_101");
    doc.hotelRoom.allRooms.append(room);
    setDocument(doc);
    ConsoleCapture console;
    // No domain: opening fails quietly and the map stays empty until messages arrive.
    auto& supervision = container.get(devicesSupervisionControllerProvider);
    // The subscription keeps the supervision alive while the messages are handled.
    auto keep = supervision.listen([] {});
    int flips = 0;
    auto f = container.get(devicesRefreshControllerProvider).listen([&] { ++flips; });
    for (const QString& message : c.messages)
        supervision.handleMessage(message);
    for (const auto& [key, status] : c.shown)
        EXPECT_EQ(supervision.statusOf(key), status) << c.name << " " << key.toStdString();
    // The flag flips once per message kept, even when the chip ends up looking the same.
    EXPECT_EQ(flips, c.flips) << c.name;
    EXPECT_EQ(supervision.ignoredCount(), c.ignored) << c.name;
    // The first message kept is written; the others wait for the summary.
    EXPECT_EQ(console.lines().filter(QRegularExpression(QStringLiteral("^data: "))).size(),
              std::min<qsizetype>(1, c.messages.size() - c.ignored))
        << c.name;
    // Seven is the site's size here, six devices and one room: the map cannot outgrow the chips.
    EXPECT_LE(supervision.events().size(), 7) << c.name;
}

// Kept and ignored messages add up to the number sent. In the status case all five are kept, so
// the flag flips five times although A, B and D stay Unknown, and 8.0 counts as the whole number
// 8. An event without a status replaces the earlier one, so A falls from InUse back to Unknown. A
// status of the wrong type, such as "1" in quotes, refuses the whole message and A stays Busy.
INSTANTIATE_TEST_SUITE_P(
    Events, SupervisionEventsTest,
    testing::Values(EventCase{"ringing_upper_case",
                              {R"({"device": "SIP_CTX_1", "status": 6})"},
                              {{"SIP_CTX_1", DeviceStatus::Ringing}},
                              1,
                              0},
                    EventCase{"lower_case_key_is_no_device_of_the_site",
                              {R"({"device": "sip_ctx_1", "status": 6})"},
                              {{"SIP_CTX_1", DeviceStatus::Unknown}, {"sip_ctx_1", DeviceStatus::Unknown}},
                              0,
                              1},
                    EventCase{"hotel_line_by_its_chip_key",
                              {R"({"device": "ROOM_101", "status": 2})"},
                              {{"ROOM_101", DeviceStatus::InUse}},
                              1,
                              0},
                    EventCase{"devices_outside_the_site_are_counted",
                              {R"({"device": "GHOST_1", "status": 1})", R"({"device": "GHOST_2", "status": 1})",
                               R"({"device": "A", "status": 1})"},
                              {{"GHOST_1", DeviceStatus::Unknown}, {"A", DeviceStatus::NotInUse}},
                              1,
                              2},
                    EventCase{"no_device_key_ignored",
                              {R"({"status": 2})", R"({"event": "x", "device": null})"},
                              {{"SIP_CTX_1", DeviceStatus::Unknown}},
                              0,
                              2},
                    EventCase{"statuses_9_11_0_unknown_10_zzz",
                              {R"({"device": "A", "status": 9})", R"({"device": "B", "status": 11})",
                               R"({"device": "C", "status": 10})", R"({"device": "D", "status": 0})",
                               R"({"device": "E", "status": 8.0})"},
                              {{"A", DeviceStatus::Unknown},
                               {"B", DeviceStatus::Unknown},
                               {"C", DeviceStatus::SoftphoneZZZ},
                               {"D", DeviceStatus::Unknown},
                               {"E", DeviceStatus::OnHold}},
                              5,
                              0},
                    EventCase{"second_event_replaces_first",
                              {R"({"device": "A", "status": 2})", R"({"device": "A", "event": "x"})"},
                              {{"A", DeviceStatus::Unknown}},
                              2,
                              0},
                    EventCase{"not_json_skipped",
                              {R"({"device": "A", "status": 3})", "not json", "[1,2]"},
                              {{"A", DeviceStatus::Busy}},
                              1,
                              2},
                    EventCase{"wrong_types_skipped",
                              {R"({"device": "A", "status": 3})", R"({"device": 5, "status": 1})",
                               R"({"device": "A", "status": "1"})"},
                              {{"A", DeviceStatus::Busy}},
                              1,
                              2}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// A busy site: of its devices' messages the first is written, the others are counted in one
// line when the supervision goes.
TEST_F(DevicesStoreTest, SiteDeviceMessagesAreSummedUp)
{
    models::AccountConfig doc;
    doc.devices.allDevices = {makeDevice(QStringLiteral("phone A"), QStringLiteral("A")),
                              makeDevice(QStringLiteral("phone B"), QStringLiteral("B"))};
    setDocument(doc);
    ConsoleCapture console;
    {
        auto& supervision = container.get(devicesSupervisionControllerProvider);
        auto keep = supervision.listen([] {});
        // Odd turns go to A and even ones to B, with statuses 1 to 8 in rotation. The last for A
        // is i = 9999, status 1 + 7 = 8, on hold; the last for B is i = 9998, status 1 + 6 = 7,
        // ringing while in use.
        for (int i = 0; i < 10000; ++i)
            supervision.handleMessage(
                QStringLiteral(R"({"device": "%1", "status": %2})").arg(i % 2 ? "A" : "B").arg(1 + i % 8));
        EXPECT_EQ(supervision.statusOf("A"), DeviceStatus::OnHold);
        EXPECT_EQ(supervision.statusOf("B"), DeviceStatus::RingingInUse);
        // Turn 0 goes to B with status 1, so that is the one message written in full.
        EXPECT_EQ(console.lines().filter(QRegularExpression(QStringLiteral("^data: "))).join(QLatin1Char('\n')),
                  QStringLiteral(R"(data: {"device": "B", "status": 1})"));
    }
    // The subscription ended with the block; the controller goes when the event loop turns, and
    // its summary counts 10000 - 1 messages.
    processEvents();
    EXPECT_FALSE(container.exists(devicesSupervisionControllerProvider));
    EXPECT_TRUE(console.contains(
        QStringLiteral("DevicesSupervisionController : 9999 more messages for the site's devices not written")))
        << console.all().toStdString();
    // The failed opening (no domain), the first message and the summary.
    EXPECT_LE(console.lines().size(), 5) << console.all().toStdString();
}

// A flood of one kind of message. Queued as the socket hands them over, the messages are handled
// over several turns of the event loop and end as they do when each is handled at once: the
// same map, refresh flips, ignored count and console lines. No message is refused by a throw.
struct FloodCase
{
    const char* name;
    // Builds the message from its index, so that the texts of a flood differ from one another.
    std::function<QString(int)> message;
    QString refusal; // the reason written for the first message, or "" when it is kept
};

class SupervisionFloodTest : public DevicesStoreTest, public testing::WithParamInterface<FloodCase>
{
protected:
    // Twice what one turn may handle, so a queued flood cannot be finished in a single turn.
    static constexpr int kMessages = 2 * DevicesSupervisionController::kMaxHandledPerTurn;

    struct Outcome
    {
        QHash<QString, DeviceSupervision> events;
        int flips = 0;
        qint64 ignored = 0;
        QStringList lines; // the supervision's own, the summaries written when it goes included
        // Counted from the first message on, after the failed opening.
        int throws = 0;
        int turns = 0;
        // Read after the last message was handed over and before the loop turns; 0 when they were
        // handled at once.
        qsizetype pendingBeforeTheLoop = 0;
    };

    // Plays the flood through a controller of its own and gathers what it left behind. With queued
    // set, the messages go through receive, as from the socket; otherwise handleMessage takes them
    // directly.
    Outcome run(bool queued)
    {
        Outcome out;
        ConsoleCapture console;
        {
            auto& supervision = container.get(devicesSupervisionControllerProvider);
            auto keep = supervision.listen([] {});
            processEvents(); // the opening fails without a domain: it is not part of the count
            auto flips = container.get(devicesRefreshControllerProvider).listen([&] { ++out.flips; });
            ThrowCount throws;
            for (int i = 0; i < kMessages; ++i) {
                if (queued)
                    supervision.receive(GetParam().message(i));
                else
                    supervision.handleMessage(GetParam().message(i));
            }
            out.pendingBeforeTheLoop = supervision.pendingCount();
            // The second condition ends the loop should the queue stop shrinking, so such a fault
            // shows as a failed comparison and not as a hanging test.
            for (; supervision.pendingCount() > 0 && out.turns < kMessages; ++out.turns)
                QCoreApplication::processEvents();
            out.throws = throws.count();
            out.events = supervision.events();
            out.ignored = supervision.ignoredCount();
        }
        // The controller must be gone before the lines are read, because it writes its summaries
        // on leaving. The check below also makes sure that the next run starts with a new one.
        processEvents();
        EXPECT_FALSE(container.exists(devicesSupervisionControllerProvider));
        // Keeps the lines about messages and drops what else the console wrote during the run.
        const QRegularExpression own(QStringLiteral("^(data: |DevicesSupervisionController )"));
        out.lines = console.lines().filter(own);
        return out;
    }
};

TEST_P(SupervisionFloodTest, QueuedEndsAsHandledAtOnce)
{
    const FloodCase& c = GetParam();
    models::AccountConfig doc;
    for (const char* sip : {"A", "B", "C"})
        doc.devices.allDevices.append(makeDevice(QStringLiteral("phone ") + sip, QString::fromLatin1(sip)));
    setDocument(doc);

    // The direct run is the measure. Both runs use the same document and the same messages, so a
    // difference can come from the queue alone.
    const Outcome atOnce = run(false);
    const Outcome queued = run(true);
    EXPECT_EQ(queued.pendingBeforeTheLoop, kMessages) << "nothing is handled before the event loop turns";
    EXPECT_GT(queued.turns, 1) << "the flood is handled over several turns";
    EXPECT_EQ(queued.events, atOnce.events);
    EXPECT_EQ(queued.flips, atOnce.flips);
    EXPECT_EQ(queued.ignored, atOnce.ignored);
    EXPECT_EQ(queued.lines, atOnce.lines);
    EXPECT_EQ(queued.throws, 0);
    EXPECT_EQ(atOnce.throws, 0);

    // The first message is written, with the reason of its refusal; the others are summed up.
    ASSERT_EQ(atOnce.lines.size(), 2) << atOnce.lines.join(QLatin1Char('\n')).toStdString();
    // A kept kind begins with "data: " and the message itself; a refused kind begins with the
    // reason and ends with the message. In both, the second line counts the other kMessages - 1.
    if (c.refusal.isEmpty()) {
        EXPECT_EQ(atOnce.lines[0], QStringLiteral("data: ") + c.message(0));
        EXPECT_EQ(atOnce.lines[1],
                  QStringLiteral("DevicesSupervisionController : %1 more messages for the site's devices not written")
                      .arg(kMessages - 1));
    } else {
        EXPECT_TRUE(atOnce.lines[0].startsWith(QStringLiteral("DevicesSupervisionController error : ") + c.refusal))
            << atOnce.lines[0].toStdString();
        EXPECT_TRUE(atOnce.lines[0].endsWith(QStringLiteral(" : ") + c.message(0)));
        EXPECT_TRUE(atOnce.lines[1].startsWith(
            QStringLiteral("DevicesSupervisionController error : %1 more messages ignored (").arg(kMessages - 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SupervisionFloodTest,
    testing::Values(
        FloodCase{"not_json", [](int i) { return QStringLiteral("not json %1").arg(i); },
                  QStringLiteral("not JSON: malformed JSON: ")},
        FloodCase{
            "valid",
            [](int i) {
                // Three devices and eight statuses share no factor, so the rotation meets all 24
                // pairs: i = 0 gives A with 1, i = 4 gives B with 5.
                return QStringLiteral(R"({"device": "%1", "status": %2})").arg(QChar(u'A' + i % 3)).arg(1 + i % 8);
            },
            QString()},
        FloodCase{"no_device_key", [](int i) { return QStringLiteral(R"({"event": "x", "status": %1})").arg(i % 9); },
                  QStringLiteral("no device key")},
        FloodCase{"not_an_object", [](int i) { return QStringLiteral("[%1]").arg(i); },
                  QStringLiteral("not a JSON object")},
        FloodCase{"device_of_the_wrong_type",
                  [](int i) { return QStringLiteral(R"({"device": %1, "status": 1})").arg(i); },
                  QStringLiteral("device: expected a string")}),
    [](const testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.name); });

// The socket address takes its host, port and encryption from the API setting, but not its path.
TEST(SupervisionAddress, FollowsTheApiSettingOutsideTheApiPath)
{
    struct Case
    {
        const char* setting;
        const char* expected;
    };
    // Without a setting the host is "api." before the domain. With one, http becomes ws and https
    // becomes wss, the port stays, and "/api/v1" or "/base" is dropped. The slash in "tok/en" is
    // sent as %2F, so the token stays one path segment.
    const Case cases[] = {
        {nullptr, "wss://api.demo.local/wss/pbx/tok%2Fen"},
        {"http://127.0.0.1:8123/api/v1", "ws://127.0.0.1:8123/wss/pbx/tok%2Fen"},
        {"https://gateway.example/base", "wss://gateway.example/wss/pbx/tok%2Fen"},
    };
    for (const auto& c : cases) {
        // Lives for one turn of the loop, so that a setting does not reach into the next case.
        ScopedEnv env("HALIX_API_URL", c.setting ? std::optional<QByteArray>(c.setting) : std::nullopt);
        EXPECT_EQ(DevicesSupervisionController::socketUrl("demo.local", "tok/en").toString(QUrl::FullyEncoded),
                  QString::fromLatin1(c.expected));
    }
    // A blank and a slash cannot be part of a host name, so this domain is refused before an
    // address is made from it.
    EXPECT_THROW(DevicesSupervisionController::socketUrl("bad domain/x", "t"), std::invalid_argument);
}

// Adds the opening and closing of the supervision to the service fixture. A test signs in first if
// the socket is meant to open.
class SupervisionServiceTest : public DevicesServiceTest
{
protected:
    // Listening is what starts the connection. It comes up later through the event loop, so
    // callers wait for a state instead of reading one at once.
    DevicesSupervisionController& openSupervision()
    {
        auto& supervision = container.get(devicesSupervisionControllerProvider);
        m_keep = supervision.listen([] {});
        return supervision;
    }
    // Dropping the subscription is not enough by itself: the controller is disposed of when the
    // event loop turns.
    void closeSupervision()
    {
        m_keep = {};
        processEvents();
    }
    // Nothing the console wrote names the token or the socket path.
    void expectNoSecretOnConsole()
    {
        EXPECT_FALSE(console.contains("/wss/pbx/"));
        // Without a site session there is no current token to look for.
        if (const auto state = login().siteState()) {
            EXPECT_FALSE(console.contains(state->token));
        }
        // Also looks for the tokens actually sent, which may differ from the one held now.
        // "/wss/pbx/" has 9 characters, so mid(9) leaves what follows it.
        for (const auto& r : server.requests())
            if (r.path.startsWith("/wss/pbx/")) {
                EXPECT_FALSE(console.contains(r.path.mid(9)));
            }
    }

    state::Subscription m_keep;
};

// Follows one connection through its life: the watch message, the first states, a pushed event,
// and the map emptied when the server closes.
TEST_F(SupervisionServiceTest, WatchesThePhonesAndClearsOnClose)
{
    signInToSite();
    auto& supervision = openSupervision();
    FakeSupervision& fake = supervisionOf(server);
    // This state comes from the server's reply to the watch message, so reaching it means that the
    // socket is open and answering.
    ASSERT_TRUE(waitUntil([&] { return supervision.statusOf("SIP_DEMO_PARIS_2") == DeviceStatus::NotInUse; }));
    EXPECT_EQ(fake.received, QStringList{R"({"action": "phoneswatch", "id": "1234"})"});
    EXPECT_EQ(supervision.statusOf("SIP_DEMO_PARIS_1"), DeviceStatus::NotInUse);
    EXPECT_EQ(supervision.statusOf("SIP_DEMO_PARIS_10"), DeviceStatus::Unknown) << "switched off";

    const auto socketRequest = std::find_if(server.requests().begin(), server.requests().end(),
                                            [](const FakeRequest& r) { return r.path.startsWith("/wss/pbx/"); });
    ASSERT_NE(socketRequest, server.requests().end());
    // The socket has to use the token the session holds after signing in.
    EXPECT_EQ(socketRequest->captures.value("token"), login().siteState()->token) << "the refreshed token";

    fake.push(R"({"device": "SIP_DEMO_PARIS_1", "status": 6})");
    ASSERT_TRUE(waitUntil([&] { return supervision.statusOf("SIP_DEMO_PARIS_1") == DeviceStatus::Ringing; }));
    EXPECT_TRUE(supervision.takeChangedDevices().contains("SIP_DEMO_PARIS_1"));

    fake.closeAll();
    // The server's closing empties the map while the controller is still observed, so stale states
    // do not stay on the chips.
    ASSERT_TRUE(waitUntil([&] { return supervision.events().isEmpty(); }));
    EXPECT_EQ(supervision.statusOf("SIP_DEMO_PARIS_1"), DeviceStatus::Unknown);
    processEvents();
    EXPECT_EQ(fake.received.size(), 1) << "nothing but the watch message is ever sent";
    expectNoSecretOnConsole();

    closeSupervision();
    EXPECT_FALSE(container.exists(devicesSupervisionControllerProvider));
}

TEST_F(SupervisionServiceTest, DisposalClosesTheSocketAndANewLifeStartsEmpty)
{
    signInToSite();
    // A pointer, because the second opening may give another object and a reference could not be
    // moved to it.
    auto* supervision = &openSupervision();
    FakeSupervision& fake = supervisionOf(server);
    ASSERT_TRUE(waitUntil([&] { return supervision->statusOf("SIP_DEMO_PARIS_1") == DeviceStatus::NotInUse; }));
    closeSupervision();
    EXPECT_TRUE(console.contains("OnDispose - Supervision déconnectée"));
    // The server side is checked as well: the socket is really closed, not just forgotten.
    ASSERT_TRUE(waitUntil([&] { return fake.openCount() == 0; }));

    // Without this the second connection could bring the states back, and an empty start could not
    // be told from a quick answer.
    server.site(QString::fromLatin1(sample::kSiteSandbox)).config.clear(); // no watch answer
    supervision = &openSupervision();
    EXPECT_EQ(supervision->statusOf("SIP_DEMO_PARIS_1"), DeviceStatus::Unknown);
    // The first life sent one watch message; a second one shows that the new controller has opened
    // a socket of its own.
    ASSERT_TRUE(waitUntil([&] { return fake.received.size() == 2; }));
    expectNoSecretOnConsole();
}

// The routes are replaced before the supervision opens, so its first attempt already meets the
// refusal. The wait is for the error line, since no state will arrive to wait for.
TEST_F(SupervisionServiceTest, ARefusedHandshakeLeavesEveryChipUnknown)
{
    signInToSite();
    // Every socket opening is refused over HTTP, whatever the token.
    server.route("GET", "/wss/pbx/{token}",
                 [](FakeOperator&, const FakeRequest&) { return FakeResponse::error(403, "refused"); });
    server.webSocketRoute("/wss/pbx/{token}", {});
    auto& supervision = openSupervision();
    ASSERT_TRUE(waitUntil([&] { return console.contains("DevicesSupervisionController error : "); }));
    EXPECT_TRUE(supervision.events().isEmpty());
    EXPECT_FALSE(supervision.isConnected());
    expectNoSecretOnConsole();
}

// Opening without a session must end with a console line and no socket request.
TEST_F(SupervisionServiceTest, WithoutASiteNothingIsOpened)
{
    auto& supervision = openSupervision();
    processEvents(10);
    EXPECT_FALSE(supervision.isConnected());
    for (const auto& r : server.requests())
        EXPECT_FALSE(r.path.startsWith("/wss/")) << r.path.toStdString();
    EXPECT_TRUE(console.contains("Exception - Supervision déconnectée"));
}

// What a hostile supervision server may send after a good event: floods of messages that
// change nothing, and messages too large to take. The map holds only the site's devices,
// the console gets a few short lines, and the last good states stay until the connection
// ends; a message or frame past the limit ends it with a clear line.
struct HostileSocketCase
{
    const char* name;
    // Called once the connection is up and one pushed event has been shown.
    std::function<void(FakeSupervision&)> send;
    bool closes; // the console closes the connection
    // A part of the text the console must hold once the connection has ended.
    QString consoleLine;
};

class SupervisionHostileTest : public SupervisionServiceTest, public testing::WithParamInterface<HostileSocketCase>
{
};

TEST_P(SupervisionHostileTest, KeepsTheSiteDevicesAndShortLines)
{
    const HostileSocketCase& c = GetParam();
    signInToSite();
    auto& supervision = openSupervision();
    FakeSupervision& fake = supervisionOf(server);
    ASSERT_TRUE(waitUntil([&] { return supervision.statusOf("SIP_DEMO_PARIS_2") == DeviceStatus::NotInUse; }));
    fake.push(R"({"device": "SIP_DEMO_PARIS_1", "status": 6})");
    ASSERT_TRUE(waitUntil([&] { return supervision.statusOf("SIP_DEMO_PARIS_1") == DeviceStatus::Ringing; }));
    // The most entries the map may hold: the devices that have an identifier, plus the hotel
    // rooms.
    qsizetype siteKeys = 0;
    for (const auto& device : document().devices.allDevices)
        siteKeys += device.sip.isEmpty() ? 0 : 1;
    siteKeys += document().hotelRoom.allRooms.size();

    // The controller's value counts changes of the map, so the difference taken later tells how
    // many messages really touched it.
    const quint64 changesBefore = supervision.get();
    c.send(fake);
    if (c.closes) {
        // The console ends the connection itself here, so nothing more is pushed, and the last
        // states go with it.
        ASSERT_TRUE(waitUntil([&] { return console.contains(QStringLiteral("Supervision déconnectée")); }));
        EXPECT_FALSE(supervision.isConnected());
        EXPECT_TRUE(supervision.events().isEmpty());
    } else {
        // A last good event tells when the flood was handled.
        fake.push(R"({"device": "SIP_DEMO_PARIS_2", "status": 8})");
        // Messages arrive in the order they were pushed, so once this state shows, the whole flood
        // before it has been dealt with.
        ASSERT_TRUE(waitUntil([&] { return supervision.statusOf("SIP_DEMO_PARIS_2") == DeviceStatus::OnHold; }));
        EXPECT_EQ(supervision.statusOf("SIP_DEMO_PARIS_1"), DeviceStatus::Ringing) << "the last good state stays";
        EXPECT_TRUE(supervision.isConnected());
        EXPECT_LE(supervision.events().size(), siteKeys);
        // the map changed for the site's own devices only, not once per message
        EXPECT_LE(supervision.get() - changesBefore, 2u);
        // The summary is looked for after the connection has ended, so the server closes it first.
        fake.closeAll();
        ASSERT_TRUE(waitUntil([&] { return console.contains(QStringLiteral("Supervision déconnectée")); }));
    }
    EXPECT_TRUE(console.contains(c.consoleLine)) << console.all().left(4000).toStdString();
    EXPECT_LE(console.lines().size(), 30) << "one summary, not one line per message";
    // The limit holds for a whole line, its prefix included, and not just for the quoted message.
    const qsizetype longest = Console::kMaxShownChars;
    for (const QString& line : console.lines())
        EXPECT_LE(line.size(), longest) << line.left(80).toStdString();
    expectNoSecretOnConsole();
}

// A new device name for each index: a map that took them in would grow by one entry per message.
QString ghostEvent(int i)
{
    return QStringLiteral(R"({"device": "GHOST_%1", "status": 1})").arg(i);
}

// The first refused message is written and the rest are counted, hence 20000 - 1 = 19999 and 5000
// - 1 = 4999 in the expected lines. The last three cases turn on size: one message just within
// 65536 bytes, which is taken and shortened on the console, then one frame too large, then small
// frames that add up to too much.
INSTANTIATE_TEST_SUITE_P(
    Socket, SupervisionHostileTest,
    testing::Values(
        HostileSocketCase{"devices_outside_the_site",
                          [](FakeSupervision& fake) {
                              // Twenty thousand different names, none of them of the site, so the
                              // map must not grow.
                              for (int i = 0; i < 20000; ++i)
                                  fake.push(ghostEvent(i));
                          },
                          false, QStringLiteral("DevicesSupervisionController error : 19999 more messages ignored")},
        HostileSocketCase{"no_device_key",
                          [](FakeSupervision& fake) {
                              // Valid JSON throughout, refused for the missing device key and not
                              // for its form.
                              for (int i = 0; i < 20000; ++i)
                                  fake.push(QStringLiteral(R"({"event": "x", "status": %1})").arg(i % 9));
                          },
                          false, QStringLiteral("DevicesSupervisionController error : 19999 more messages ignored")},
        HostileSocketCase{"not_json",
                          [](FakeSupervision& fake) {
                              for (int i = 0; i < 5000; ++i)
                                  fake.push(QStringLiteral("garbage %1").arg(i));
                          },
                          false, QStringLiteral("DevicesSupervisionController error : 4999 more messages ignored")},
        HostileSocketCase{"long_message_within_the_limit",
                          [](FakeSupervision& fake) {
                              // outside the site, so that it is the first of its kind and written
                              fake.push(QStringLiteral(R"({"device": "GHOST_LONG", "status": 6, "x": ")") +
                                        QString(60000, QLatin1Char('x')) + QStringLiteral("\"}"));
                          },
                          false, QStringLiteral("… <")},
        HostileSocketCase{"message_in_one_oversized_frame",
                          [](FakeSupervision& fake) {
                              // With frames of up to 4 MiB allowed, the text of 1 MiB leaves as a
                              // single frame, itself past the limit. Entries without a socket are
                              // skipped.
                              for (const auto& socket : fake.sockets)
                                  if (socket)
                                      socket->setOutgoingFrameSize(4 * 1024 * 1024);
                              fake.push(QString(1024 * 1024, QLatin1Char('x')));
                          },
                          true, QStringLiteral("a message or frame larger than 65536 bytes closed the connection")},
        HostileSocketCase{"fragments_past_the_message_limit",
                          [](FakeSupervision& fake) {
                              // Frames of 16 KiB are within the limit one by one. Four make
                              // exactly 65536 bytes and the fifth passes it, so the sum over the
                              // frames has to be watched, long before the 1024 frames of this text
                              // are in.
                              for (const auto& socket : fake.sockets)
                                  if (socket)
                                      socket->setOutgoingFrameSize(16 * 1024);
                              fake.push(QString(16 * 1024 * 1024, QLatin1Char('x')));
                          },
                          true, QStringLiteral("a message or frame larger than 65536 bytes closed the connection")}),
    [](const testing::TestParamInfo<HostileSocketCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
