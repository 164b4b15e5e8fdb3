// Refusals of a save that a careless or hostile server may send: huge bodies, and messages
// that quote the document or the token sent. Neither the failure nor the console shows a
// secret, no console line is long, the body kept is bounded, and the edited document stays.
#include "BackendFixture.h"

#include "controllers/AccountConfigController.h"
#include "utils/Console.h"
#include "utils/SecretMask.h"

using namespace halix;
using namespace halix::test;

namespace {

// The test writes entry 0 to 5 into six different fields of the document, so the order here must
// match those assignments. The values all differ, so a failed check tells which field leaked.
const QStringList kSecrets{"Secret-user-4411", "Secret-vm-5522",    "Secret-dev-6633",
                           "Secret-room-7744", "Secret-group-8855", "Secret-global-9966"};

// Wraps `text` as `{"message": text}`. A document quoted in `text` becomes a JSON string inside
// JSON, so its own quotes reach the client escaped.
json::Json message(const QString& text)
{
    json::Json body = json::Json::object();
    body["message"] = text.toStdString();
    return body;
}

// One refusal. `answer` runs on the request as it arrives, so it can echo the body or token just
// sent. `name` becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct HostileAnswer
{
    const char* name;
    std::function<FakeResponse(const FakeRequest&)> answer;
    QString consoleStart; // the start of the console line of the refusal
};

class HostileAnswerTest : public BackendTest, public testing::WithParamInterface<HostileAnswer>
{
};

TEST_P(HostileAnswerTest, ShowsNoSecretAndShortLinesAndKeepsTheDocument)
{
    const HostileAnswer& c = GetParam();
    signIn(sample::kSiteUser, sample::kSitePassword);
    auto& store = container.get(accountConfigControllerProvider);
    // The edits go into a copy, which then replaces the store's document through `setValue`.
    auto changed = std::make_shared<models::AccountConfig>(*store.value());
    // These four checks guard the accesses to element 0 below, which are undefined on an empty
    // list.
    ASSERT_FALSE(changed->users.allUsers.isEmpty());
    ASSERT_FALSE(changed->devices.allDevices.isEmpty());
    ASSERT_FALSE(changed->hotelRoom.allRooms.isEmpty());
    ASSERT_FALSE(changed->groups.allGroups.isEmpty());
    changed->users.allUsers[0].userPassword = kSecrets[0];
    changed->users.allUsers[0].voicemailPswd = kSecrets[1];
    changed->devices.allDevices[0].password = kSecrets[2];
    changed->hotelRoom.allRooms[0].pass = kSecrets[3];
    changed->groups.allGroups[0].emailPass = kSecrets[4];
    changed->globalConfig.voicemailPassword = kSecrets[5];
    const std::shared_ptr<const models::AccountConfig> edited = changed;
    store.setValue(edited);
    // The route's handler captures its own copy of the row and so does not rely on the reference
    // `c`.
    const HostileAnswer row = c;
    server.apiRoute("POST", QStringLiteral("pbx/savePbxConfig"),
                    [row](FakeOperator&, const FakeRequest& request) { return row.answer(request); });

    // Read before the save, since this is the token the request carries; it joins the six planted
    // values as a seventh secret.
    const QString token = login().siteState()->token;
    const std::optional<QString> failure = failureOf(store.save(token));
    ASSERT_TRUE(failure.has_value());
    // Without this check, a save that failed before sending anything could pass the secret checks
    // with nothing to leak.
    ASSERT_TRUE(server.lastRequestTo(api("pbx/savePbxConfig")));
    QStringList secrets = kSecrets;
    secrets.append(token);
    for (const QString& secret : secrets) {
        EXPECT_FALSE(console.contains(secret)) << secret.toStdString() << "\n"
                                               << console.all().left(3000).toStdString();
        EXPECT_FALSE(failure->contains(secret)) << secret.toStdString() << "\n" << failure->left(3000).toStdString();
    }
    // The text is looked for anywhere in the console, which lets the last row name the end of a
    // cut marker instead of a line's start.
    EXPECT_TRUE(console.contains(c.consoleStart)) << console.all().left(3000).toStdString();
    const qsizetype longest = Console::kMaxShownChars;
    for (const QString& line : console.lines())
        EXPECT_LE(line.size(), longest) << line.left(80).toStdString();
    // The 200 characters are an allowance for text around the kept body; a body of 4 MiB must have
    // been cut to fit.
    EXPECT_LE(failure->size(), SecretMask::kMaxBodyText + 200);
    // The last good state stays: the edited document, still unsaved.
    EXPECT_EQ(store.value(), edited);
    EXPECT_TRUE(store.hasUnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, HostileAnswerTest,
    testing::Values(
        HostileAnswer{"message_quoting_the_document",
                      [](const FakeRequest& r) {
                          return FakeResponse::json(
                              message(QStringLiteral("invalid document: ") + QString::fromUtf8(r.body)), 400);
                      },
                      QStringLiteral("Error 400 - ")},
        HostileAnswer{"short_message_quoting_a_user",
                      [](const FakeRequest& r) {
                          // Picks out the first user, which holds planted entries 0 and 1, so a
                          // secret must be masked even where the answer quotes only a small part
                          // of the document.
                          const json::Json sent = json::parse(r.body);
                          return FakeResponse::json(
                              message(QStringLiteral("invalid user ") +
                                      QString::fromUtf8(json::dump(sent["users"]["AllUsers"][0]))),
                              400);
                      },
                      QStringLiteral(R"(Error 400 - {"message":"invalid user {)")},
        HostileAnswer{
            "text_quoting_the_document",
            [](const FakeRequest& r) { return FakeResponse::text(400, "invalid document: " + r.body.left(3000)); },
            QStringLiteral("Error 400 - invalid document: {")},
        HostileAnswer{"message_quoting_the_token",
                      [](const FakeRequest& r) {
                          // The expected line keeps the words around the token, so the mask must
                          // replace the token alone and not drop the message.
                          return FakeResponse::json(
                              message(QStringLiteral("token ") + r.bearerToken() + QStringLiteral(" refused")), 400);
                      },
                      QStringLiteral(R"(Error 400 - {"message":"token **** refused"})")},
        HostileAnswer{"huge_text_body",
                      [](const FakeRequest&) { return FakeResponse::text(500, QByteArray(4 * 1024 * 1024, 'z')); },
                      QStringLiteral("Error 500 - zzz")},
        HostileAnswer{"huge_json_message",
                      [](const FakeRequest&) {
                          // 4 * 1024 * 1024 gives 4,194,304 characters, here inside JSON where the
                          // row above sends plain text.
                          return FakeResponse::json(message(QString(4 * 1024 * 1024, QLatin1Char('m'))), 500);
                      },
                      QStringLiteral("characters cut>")}),
    [](const testing::TestParamInfo<HostileAnswer>& info) { return std::string(info.param.name); });

} // namespace
