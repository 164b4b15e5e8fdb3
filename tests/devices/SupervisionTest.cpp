#include "controllers/site/devices/DevicesRefreshController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"
#include "devices/DevicesFixture.h"
#include "support/FakeOperatorDevices.h"

namespace halix::test {
namespace {

using namespace models;

// Messages handled in order, then the state each chip key shows.
struct EventCase
{
    const char* name;
    QStringList messages;
    QList<std::pair<QString, DeviceStatus>> shown;
    int flips; // refresh flag flips
};

class SupervisionEventsTest : public DevicesStoreTest, public testing::WithParamInterface<EventCase>
{};

TEST_P(SupervisionEventsTest, MapAndChips)
{
    const EventCase& c = GetParam();
    ConsoleCapture console;
    // No domain: opening fails quietly and the map stays empty until messages arrive.
    auto& supervision = container.get(devicesSupervisionControllerProvider);
    auto keep = supervision.listen([] {});
    int flips = 0;
    auto f = container.get(devicesRefreshControllerProvider).listen([&] { ++flips; });
    for (const QString& message : c.messages)
        supervision.handleMessage(message);
    for (const auto& [key, status] : c.shown)
        EXPECT_EQ(supervision.statusOf(key), status) << c.name << " " << key.toStdString();
    EXPECT_EQ(flips, c.flips) << c.name;
    for (const QString& message : c.messages)
        EXPECT_TRUE(console.contains("data: " + message));
}

INSTANTIATE_TEST_SUITE_P(
    Events, SupervisionEventsTest,
    testing::Values(
        EventCase{"ringing_upper_case", {R"({"device": "SIP_CTX_1", "status": 6})"},
                  {{"SIP_CTX_1", DeviceStatus::Ringing}}, 1},
        EventCase{"lower_case_key_is_another_key", {R"({"device": "sip_ctx_1", "status": 6})"},
                  {{"SIP_CTX_1", DeviceStatus::Unknown}, {"sip_ctx_1", DeviceStatus::Ringing}}, 1},
        EventCase{"no_device_only_redraws", {R"({"status": 2})"}, {{"SIP_CTX_1", DeviceStatus::Unknown}}, 1},
        EventCase{"statuses_9_11_0_unknown_10_zzz",
                  {R"({"device": "A", "status": 9})", R"({"device": "B", "status": 11})",
                   R"({"device": "C", "status": 10})", R"({"device": "D", "status": 0})",
                   R"({"device": "E", "status": 8.0})"},
                  {{"A", DeviceStatus::Unknown},
                   {"B", DeviceStatus::Unknown},
                   {"C", DeviceStatus::SoftphoneZZZ},
                   {"D", DeviceStatus::Unknown},
                   {"E", DeviceStatus::OnHold}},
                  5},
        EventCase{"second_event_replaces_first",
                  {R"({"device": "A", "status": 2})", R"({"device": "A", "event": "x"})"},
                  {{"A", DeviceStatus::Unknown}}, 2},
        EventCase{"not_json_skipped", {R"({"device": "A", "status": 3})", "not json", "[1,2]"},
                  {{"A", DeviceStatus::Busy}}, 1},
        EventCase{"wrong_types_skipped", {R"({"device": "A", "status": 3})", R"({"device": 5, "status": 1})",
                                          R"({"device": "A", "status": "1"})"},
                  {{"A", DeviceStatus::Busy}}, 1}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST(SupervisionAddress, FollowsTheApiSettingOutsideTheApiPath)
{
    struct Case
    {
        const char* setting;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "wss://api.demo.local/wss/pbx/tok%2Fen"},
        {"http://127.0.0.1:8123/api/v1", "ws://127.0.0.1:8123/wss/pbx/tok%2Fen"},
        {"https://gateway.example/base", "wss://gateway.example/wss/pbx/tok%2Fen"},
    };
    for (const auto& c : cases) {
        ScopedEnv env("HALIX_API_URL", c.setting ? std::optional<QByteArray>(c.setting) : std::nullopt);
        EXPECT_EQ(DevicesSupervisionController::socketUrl("demo.local", "tok/en").toString(QUrl::FullyEncoded),
                  QString::fromLatin1(c.expected));
    }
    EXPECT_THROW(DevicesSupervisionController::socketUrl("bad domain/x", "t"), std::invalid_argument);
}

class SupervisionServiceTest : public DevicesServiceTest
{
protected:
    DevicesSupervisionController& openSupervision()
    {
        auto& supervision = container.get(devicesSupervisionControllerProvider);
        m_keep = supervision.listen([] {});
        return supervision;
    }
    void closeSupervision()
    {
        m_keep = {};
        processEvents();
    }
    // Nothing the console wrote names the token or the socket path.
    void expectNoSecretOnConsole()
    {
        EXPECT_FALSE(console.contains("/wss/pbx/"));
        if (const auto state = login().siteState()) {
            EXPECT_FALSE(console.contains(state->token));
        }
        for (const auto& r : server.requests())
            if (r.path.startsWith("/wss/pbx/")) {
                EXPECT_FALSE(console.contains(r.path.mid(9)));
            }
    }

    state::Subscription m_keep;
};

TEST_F(SupervisionServiceTest, WatchesThePhonesAndClearsOnClose)
{
    signInToSite();
    auto& supervision = openSupervision();
    FakeSupervision& fake = supervisionOf(server);
    ASSERT_TRUE(waitUntil([&] { return supervision.statusOf("SIP_DEMO_PARIS_2") == DeviceStatus::NotInUse; }));
    EXPECT_EQ(fake.received, QStringList{R"({"action": "phoneswatch", "id": "1234"})"});
    EXPECT_EQ(supervision.statusOf("SIP_DEMO_PARIS_1"), DeviceStatus::NotInUse);
    EXPECT_EQ(supervision.statusOf("SIP_DEMO_PARIS_10"), DeviceStatus::Unknown) << "switched off";

    const auto socketRequest = std::find_if(server.requests().begin(), server.requests().end(),
                                            [](const FakeRequest& r) { return r.path.startsWith("/wss/pbx/"); });
    ASSERT_NE(socketRequest, server.requests().end());
    EXPECT_EQ(socketRequest->captures.value("token"), login().siteState()->token) << "the refreshed token";

    fake.push(R"({"device": "SIP_DEMO_PARIS_1", "status": 6})");
    ASSERT_TRUE(waitUntil([&] { return supervision.statusOf("SIP_DEMO_PARIS_1") == DeviceStatus::Ringing; }));
    EXPECT_TRUE(supervision.takeChangedDevices().contains("SIP_DEMO_PARIS_1"));

    fake.closeAll();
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
    auto* supervision = &openSupervision();
    FakeSupervision& fake = supervisionOf(server);
    ASSERT_TRUE(waitUntil([&] { return supervision->statusOf("SIP_DEMO_PARIS_1") == DeviceStatus::NotInUse; }));
    closeSupervision();
    EXPECT_TRUE(console.contains("OnDispose - Supervision déconnectée"));
    ASSERT_TRUE(waitUntil([&] { return fake.openCount() == 0; }));

    server.site(QString::fromLatin1(sample::kSiteSandbox)).config.clear(); // no watch answer
    supervision = &openSupervision();
    EXPECT_EQ(supervision->statusOf("SIP_DEMO_PARIS_1"), DeviceStatus::Unknown);
    ASSERT_TRUE(waitUntil([&] { return fake.received.size() == 2; }));
    expectNoSecretOnConsole();
}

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

TEST_F(SupervisionServiceTest, WithoutASiteNothingIsOpened)
{
    auto& supervision = openSupervision();
    processEvents(10);
    EXPECT_FALSE(supervision.isConnected());
    for (const auto& r : server.requests())
        EXPECT_FALSE(r.path.startsWith("/wss/")) << r.path.toStdString();
    EXPECT_TRUE(console.contains("Exception - Supervision déconnectée"));
}

} // namespace
} // namespace halix::test
