/*
 * Checks the provisioning and restart calls from the button press to the request on the wire. The
 * controller opens a scripted dialog whose confirm callback sends the call; its answer decides
 * whether the dialog closes, and one notification reports the result. The table covers paths,
 * methods, a server error and a refused token, and the single tests add a second press, the
 * restart of one phone and a call without a session.
 */
#include "controllers/site/devices/DevicesController.h"
#include "devices/DevicesFixture.h"

namespace halix::test {
namespace {

using namespace models;

// What the fake server does with the first matching request; later ones get its normal answer.
enum class Script { Ok, Error500, UnauthorizedOnce };

struct CallCase
{
    // Also the name of the generated test, so it may hold letters, digits and underscores but no
    // blanks.
    const char* name;
    ZeroTouchCall call;
    // Empty for the calls that concern the whole site, whose paths carry no identifier.
    QString sip;
    Script script;
    QByteArray method;
    QByteArray target; // as received, below /api/v1/
    int requests;      // requests that reached the path
    bool closed;       // the dialog closed after one press
};

class ProvisioningCallsTest : public DevicesServiceTest, public testing::WithParamInterface<CallCase>
{};

TEST_P(ProvisioningCallsTest, SendsOneRequestAndReports)
{
    const CallCase& c = GetParam();
    signInToSite();
    // Routes are matched on the decoded path, while target keeps the bytes as sent: for "a/b" the
    // path ends in "a/b" and the target in "a%2Fb".
    const QString path = QUrl::fromPercentEncoding("/api/v1/" + c.target);
    if (c.script == Script::Error500)
        server.respondOnce(c.method, path, FakeResponse::error(500, "boom"));
    if (c.script == Script::UnauthorizedOnce)
        server.unauthorizedOnce(c.method, path);
    // Signing in has made requests of its own; from here on what is recorded belongs to the call.
    server.clearRequests();
    notifications.clear();

    auto dialogs = std::make_shared<ScriptedDevicesDialogs>();
    auto& devices = container.get(devicesControllerProvider);
    runTask(devices.confirmZeroTouch(dialogs, c.call, c.sip));

    ASSERT_EQ(dialogs->prompts.size(), 1);
    EXPECT_EQ(dialogs->prompts[0].messageKey, "shared.confirm_action");
    EXPECT_EQ(dialogs->outcomes, QList<bool>{c.closed});
    const auto sent = server.requestsTo(path);
    ASSERT_EQ(sent.size(), c.requests);
    // The repeated request after a refusal must match the first one in method, target and empty
    // body, and carry a token too.
    for (const auto& r : sent) {
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.target, "/api/v1/" + c.target);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_FALSE(r.bearerToken().isEmpty());
    }
    // Exactly one notification per press: a refusal that the repeat makes good is not reported as
    // an error.
    EXPECT_EQ(notifications.keys(),
              QStringList{c.closed ? QStringLiteral("notifications.success") : QStringLiteral("notifications.error")});
    if (!c.closed) {
        EXPECT_TRUE(console.contains("DevicesController.zeroTouch error : "));
    }
}

// An identifier has to stay one path segment. A bare '/' would split it in two, and a bare '#'
// would start a fragment and cut the rest off, so they travel as %2F and %23, and a blank as %20.
INSTANTIATE_TEST_SUITE_P(
    Calls, ProvisioningCallsTest,
    testing::Values(
        CallCase{"register_one", ZeroTouchCall::RegisterPhone, "SIP_demo_paris_1", Script::Ok, "POST",
                 "pbx/registerPhoneZTP/SIP_demo_paris_1", 1, true},
        CallCase{"register_one_slash", ZeroTouchCall::RegisterPhone, "a/b", Script::Ok, "POST",
                 "pbx/registerPhoneZTP/a%2Fb", 1, true},
        CallCase{"remove_one_hash_blank", ZeroTouchCall::UnregisterPhone, "a#b c", Script::Ok, "DELETE",
                 "pbx/unregisterPhoneZTP/a%23b%20c", 1, true},
        CallCase{"register_all", ZeroTouchCall::RegisterAllPhones, "", Script::Ok, "POST", "pbx/registerPhonesZTP", 1,
                 true},
        CallCase{"remove_all", ZeroTouchCall::UnregisterAllPhones, "", Script::Ok, "DELETE",
                 "pbx/unregisterPhonesZTP", 1, true},
        CallCase{"server_error_keeps_dialog", ZeroTouchCall::RegisterAllPhones, "", Script::Error500, "POST",
                 "pbx/registerPhonesZTP", 1, false},
        CallCase{"refused_once_then_repeated", ZeroTouchCall::UnregisterPhone, "SIP_demo_paris_2",
                 Script::UnauthorizedOnce, "DELETE", "pbx/unregisterPhoneZTP/SIP_demo_paris_2", 2, true}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// The error is scripted for one request, so the first press fails and leaves the dialog open, and
// the second reaches the normal answer and closes it.
TEST_F(DevicesServiceTest, ARetryPressAfterAFailureClosesTheDialog)
{
    signInToSite();
    server.respondOnce("POST", "/api/v1/pbx/registerPhonesZTP", FakeResponse::error(500, "boom"));
    auto dialogs = std::make_shared<ScriptedDevicesDialogs>();
    dialogs->presses = 2;
    runTask(container.get(devicesControllerProvider).confirmZeroTouch(dialogs, ZeroTouchCall::RegisterAllPhones, ""));
    EXPECT_EQ(dialogs->outcomes, (QList<bool>{false, true}));
    EXPECT_EQ(notifications.keys(), (QStringList{"notifications.error", "notifications.success"}));
}

TEST_F(DevicesServiceTest, RestartReportsAfterTheAnswer)
{
    signInToSite();
    auto& devices = container.get(devicesControllerProvider);
    // Keeps the controller observed across both restarts.
    auto keep = devices.listen([] {});
    notifications.clear();
    // The path below carries the identifier of the device, not its name.
    runTask(devices.reloadDeviceConfig(makeDevice("poste-accueil", "SIP_demo_paris_1")));
    EXPECT_EQ(notifications.keys(), QStringList{"notifications.success"});
    ASSERT_TRUE(server.lastRequestTo("/api/v1/pbx/reloadPhoneConfig/SIP_demo_paris_1"));
    EXPECT_EQ(server.lastRequestTo("/api/v1/pbx/reloadPhoneConfig/SIP_demo_paris_1")->method, "POST");

    notifications.clear();
    server.respondOnce("POST", "/api/v1/pbx/reloadPhoneConfig/SIP_demo_paris_1", FakeResponse::error(500, "down"));
    runTask(devices.reloadDeviceConfig(makeDevice("poste-accueil", "SIP_demo_paris_1")));
    EXPECT_EQ(notifications.keys(), QStringList{"notifications.error"});
}

// Without signing in, the call must end with false and an error notification instead of waiting,
// and no request may reach the server.
TEST_F(DevicesServiceTest, WithoutASiteSessionNothingIsSent)
{
    auto& devices = container.get(devicesControllerProvider);
    const bool done = runTask(devices.zeroTouch(ZeroTouchCall::RegisterAllPhones, ""));
    EXPECT_FALSE(done);
    EXPECT_EQ(notifications.keys(), QStringList{"notifications.error"});
    EXPECT_TRUE(server.requestsTo("/api/v1/pbx/registerPhonesZTP").isEmpty());
}

} // namespace
} // namespace halix::test
