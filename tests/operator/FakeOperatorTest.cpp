// The local operator service seen from a plain HTTP client: sign-in, tokens, the sample site and
// company, saves, the release check, request recording and scripting.
#include "operator/HttpHelpers.h"
#include "support/FakeOperatorSample.h"

#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

using namespace halix;
using namespace halix::test;
using json::Json;

namespace {

// Exercises the local operator service from the client's side: each test has its own server, sends
// it requests and compares the answers with what the server recorded. For protected paths a test
// signs in, which gives an access token and a refresh token, and passes the access token as a
// bearer header. Normal answers can be replaced or held back by scripts placed on the server, and
// its clock can be moved so that tokens expire without waiting. Where the bytes on the wire
// matter, a raw socket takes the place of the network manager.
const HeaderList kJsonHeader = {{"content-type", "application/json"}};

// For tests that need the live reply, to watch it arrive or break off, and so post through the
// manager themselves.
QNetworkRequest jsonRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("content-type", "application/json");
    return request;
}

class FakeOperatorTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test's body from running, so no test talks to a server that
    // does not listen.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // The default token is a null string, which sends no Authorization header at all. An empty
    // string that is not null would still send one.
    ClientReply get(const QString& path, const QString& token = {})
    {
        HeaderList headers;
        if (!token.isNull())
            headers.append({"Authorization", bearer(token)});
        return sendRequest(manager, "GET", server.apiUrl(path), {}, headers);
    }

    // Adds no header of its own: the caller passes the content type or the token where the request
    // needs it.
    ClientReply post(const QString& path, const QByteArray& body, HeaderList headers = {})
    {
        return sendRequest(manager, "POST", server.apiUrl(path), body, headers);
    }

    // An access token and the refresh token issued with it. They belong together: refreshing with
    // halves of two pairs is refused.
    struct Tokens
    {
        QString token;
        QString refreshToken;
    };

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the sign-in
    // fails, at() throws on the missing key and the test ends there.
    Tokens signIn(const char* user, const char* password)
    {
        Json body = {{"username", user}, {"password", password}};
        const ClientReply reply = post(QStringLiteral("public/getToken"), json::dump(body), kJsonHeader);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        const Json answer = reply.json();
        return {json::toQString(answer.at("token").get<std::string>()),
                json::toQString(answer.at("refresh_token").get<std::string>())};
    }

    // Asks for an access token of 60 minutes. The reply is returned as it is, since several tests
    // expect a refusal.
    ClientReply refresh(const Tokens& tokens)
    {
        Json body = {{"duration", 60},
                     {"refresh_token", json::toStd(tokens.refreshToken)},
                     {"token", json::toStd(tokens.token)}};
        return post(QStringLiteral("public/refreshToken"), json::dump(body), kJsonHeader);
    }

    // Declared before the manager, so it is destroyed after it: the client's side goes first.
    FakeOperator server;
    QNetworkAccessManager manager;
};

// ---- sign-in and tokens ----

TEST_F(FakeOperatorTest, SignInRefreshRetiresTheOldTokensAndRecordsTheExactRequest)
{
    // Written out by hand, so that the recorded body can be compared with it byte for byte.
    const QByteArray signInBody = R"({"username":"admin","password":"demo"})";
    const ClientReply signIn = post(QStringLiteral("public/getToken"), signInBody, kJsonHeader);
    ASSERT_EQ(signIn.status, 200);
    // The order of the keys is checked as well, and it differs between the answers to a sign-in
    // and to a refresh.
    EXPECT_EQ(signIn.keys(), (std::vector<std::string>{"token_type", "token", "refresh_token", "client"}));
    const Json tokens = signIn.json();
    EXPECT_EQ(tokens["token_type"], 4);
    EXPECT_EQ(tokens["client"], false);
    const Tokens first{json::toQString(tokens["token"].get<std::string>()),
                       json::toQString(tokens["refresh_token"].get<std::string>())};
    // Shows that the first token works, so that its refusal further down can be put down to the
    // refresh.
    EXPECT_EQ(get(QStringLiteral("pbx/getPbxParams"), first.token).status, 200);

    const ClientReply refreshed = refresh(first);
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(refreshed.keys(), (std::vector<std::string>{"client", "token", "refresh_token", "token_type"}));
    const Tokens second{json::toQString(refreshed.json()["token"].get<std::string>()),
                        json::toQString(refreshed.json()["refresh_token"].get<std::string>())};
    EXPECT_EQ(refreshed.json()["token_type"], 4);
    EXPECT_NE(second.token, first.token);
    EXPECT_NE(second.refreshToken, first.refreshToken);

    // The refresh retires both halves of the old pair: the access token at once, and the refresh
    // token for a second use.
    EXPECT_EQ(get(QStringLiteral("pbx/getPbxParams"), first.token).status, 401);
    EXPECT_EQ(get(QStringLiteral("pbx/getPbxParams"), second.token).status, 200);
    EXPECT_EQ(refresh(first).status, 401) << "a refresh token works once";

    const auto recorded = server.lastRequestTo(FakeOperator::apiPath(QStringLiteral("public/getToken")));
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->method, "POST");
    EXPECT_EQ(recorded->target, "/api/v1/public/getToken");
    EXPECT_EQ(recorded->body, signInBody);
    // Header names are found whatever their case: this one was sent as "content-type", and
    // "authorization" below was sent as "Authorization".
    EXPECT_EQ(recorded->header("Content-Type"), "application/json");
    EXPECT_FALSE(recorded->hasHeader("Authorization"));

    // The last request to this path is the one made with the second token, as the refused refresh
    // after it went to another path.
    const auto lastParams = server.lastRequestTo(FakeOperator::apiPath(QStringLiteral("pbx/getPbxParams")));
    ASSERT_TRUE(lastParams);
    EXPECT_EQ(lastParams->header("authorization"), "Bearer " + second.token.toUtf8());
    EXPECT_TRUE(lastParams->body.isEmpty());
}

TEST_F(FakeOperatorTest, SignInChecksTheCredentials)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        int status;
        int tokenType;
    };
    // 401 answers a well-formed body whose name or password is wrong, including by case alone. 400
    // answers a body that is not an object with both as strings. A token type of -1 means that no
    // token may be given.
    const Case cases[] = {
        {"site administrator", R"({"username":"admin","password":"demo"})", 200, 4},
        {"company administrator", R"({"username":"company","password":"demo"})", 200, 0},
        {"wrong password", R"({"username":"admin","password":"Demo"})", 401, -1},
        {"unknown user", R"({"username":"nobody","password":"demo"})", 401, -1},
        {"user of another case", R"({"username":"Admin","password":"demo"})", 401, -1},
        {"no password", R"({"username":"admin"})", 400, -1},
        {"password as a number", R"({"username":"admin","password":1234})", 400, -1},
        {"array body", R"(["admin","demo"])", 400, -1},
        {"not JSON", "username=admin&password=demo", 400, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClientReply reply = post(QStringLiteral("public/getToken"), c.body, kJsonHeader);
        EXPECT_EQ(reply.status, c.status);
        if (c.tokenType >= 0)
            EXPECT_EQ(reply.json()["token_type"], c.tokenType);
        else
            EXPECT_FALSE(reply.json().contains("token"));
    }
}

TEST_F(FakeOperatorTest, RefreshRefusesMismatchedUnknownAndExpiredRefreshTokens)
{
    // Two valid pairs are needed, so that a refresh token can be real and yet belong to another
    // access token.
    const Tokens site = signIn(sample::kSiteUser, sample::kSitePassword);
    const Tokens company = signIn(sample::kCompanyUser, sample::kCompanyPassword);
    EXPECT_EQ(refresh({site.token, company.refreshToken}).status, 401) << "refresh token of another pair";
    EXPECT_EQ(refresh({site.token, QStringLiteral("unknown")}).status, 401);
    EXPECT_EQ(refresh({site.token, QString()}).status, 401);
    // A refresh token that is sent but does not match gives 401, while a body without the field is
    // malformed and gives 400.
    const QByteArray noRefreshToken = R"({"duration":60,"token":")" + site.token.toUtf8() + R"("})";
    EXPECT_EQ(post(QStringLiteral("public/refreshToken"), noRefreshToken, kJsonHeader).status, 400);

    // Expires both halves. An expired access token alone would not stop the refresh.
    server.expireToken(company.token, /*refreshToo=*/true);
    EXPECT_EQ(refresh(company).status, 401);

    // Nothing above consumed the site's pair.
    EXPECT_EQ(refresh(site).status, 200);
}

TEST_F(FakeOperatorTest, AnExpiredAccessTokenIsRefusedButCanBeRefreshed)
{
    const Tokens site = signIn(sample::kSiteUser, sample::kSitePassword);
    // Leaves the refresh tokens as they are, which is what lets the session go on below.
    server.expireAllAccessTokens();
    EXPECT_EQ(get(QStringLiteral("pbx/getPbxConfig/0"), site.token).status, 401);

    const ClientReply refreshed = refresh(site);
    ASSERT_EQ(refreshed.status, 200);
    const QString token = json::toQString(refreshed.json()["token"].get<std::string>());
    EXPECT_EQ(get(QStringLiteral("pbx/getPbxConfig/0"), token).status, 200);
}

// Token lifetimes run on the service's clock: an access token lasts an hour, or the minutes a
// refresh asks for, and a refresh token thirty days.
TEST_F(FakeOperatorTest, TokensExpireWhenTheServiceClockPassesTheirLifetime)
{
    // Kept once, so that each move is counted from the start and not from the move before: at(61)
    // is 61 minutes after it, whatever came earlier.
    const QDateTime start = server.now();
    auto at = [&](qint64 minutes) {
        const QDateTime moved = start.addSecs(minutes * 60);
        // The time is captured by value because the server calls the clock after this lambda has
        // returned.
        server.setClock([moved] { return moved; });
    };
    auto accepted = [&](const QString& token) { return get(QStringLiteral("pbx/getPbxConfig/0"), token).status; };

    const Tokens first = signIn(sample::kSiteUser, sample::kSitePassword);
    // One minute before the end of the hour the token is accepted, and one minute after it is
    // refused.
    at(59);
    EXPECT_EQ(accepted(first.token), 200);
    at(61);
    EXPECT_EQ(accepted(first.token), 401);

    // Refreshed for 60 minutes at 61: usable until 121.
    const ClientReply refreshed = refresh(first);
    ASSERT_EQ(refreshed.status, 200);
    const Tokens second{json::toQString(refreshed.json()["token"].get<std::string>()),
                        json::toQString(refreshed.json()["refresh_token"].get<std::string>())};
    // 61 + 60 is 121, so 120 and 122 lie one minute on either side of the new end.
    at(120);
    EXPECT_EQ(accepted(second.token), 200);
    at(122);
    EXPECT_EQ(accepted(second.token), 401);

    // Its refresh token lasts thirty days from the refresh.
    at(61 + 30 * 24 * 60 - 1);
    // Thirty days are 43200 minutes. From the refresh at 61 they end at 43261, and the clock
    // stands at 43260, one minute before.
    EXPECT_EQ(refresh(second).status, 200);
    // The refresh above has used up its token, so the check past the limit needs a new pair.
    // Issued at 43260, it ends at 86460, and the clock is then moved to 86461.
    const Tokens late = signIn(sample::kSiteUser, sample::kSitePassword);
    at(61 + 30 * 24 * 60 - 1 + 30 * 24 * 60 + 1);
    EXPECT_EQ(refresh(late).status, 401);
}

TEST_F(FakeOperatorTest, RefreshKeepsTheKindAndClientFlagOfTheSession)
{
    // The sample accounts used here answer false for the client flag, so an account with the flag
    // set is added. The company's session below has the other value of both fields, so a fixed
    // answer would fail.
    server.addAccount(
        {QStringLiteral("limited"), QStringLiteral("pw"), 4, QString::fromLatin1(sample::kSiteSandbox), true});
    const Tokens client = signIn("limited", "pw");
    const ClientReply refreshed = refresh(client);
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(refreshed.json()["client"], true);
    EXPECT_EQ(refreshed.json()["token_type"], 4);

    const Tokens company = signIn(sample::kCompanyUser, sample::kCompanyPassword);
    const ClientReply companyRefreshed = refresh(company);
    EXPECT_EQ(companyRefreshed.json()["client"], false);
    EXPECT_EQ(companyRefreshed.json()["token_type"], 0);
}

TEST_F(FakeOperatorTest, EveryAuthenticatedEndpointChecksTheBearerToken)
{
    const Tokens site = signIn(sample::kSiteUser, sample::kSitePassword);
    const Tokens company = signIn(sample::kCompanyUser, sample::kCompanyPassword);
    // The same user signs in a second time, so that one token can be expired while the other stays
    // good.
    const Tokens expired = signIn(sample::kSiteUser, sample::kSitePassword);
    server.expireToken(expired.token);
    // The site's own document is the body of each POST, so the saves have a valid body and leave
    // the document unchanged.
    const QByteArray document = server.site(QString::fromLatin1(sample::kSiteSandbox)).config;

    struct Endpoint
    {
        QByteArray method;
        const char* path;
        bool forSite; // false: for a company administrator
    };
    const Endpoint endpoints[] = {
        {"GET", "pbx/getPbxConfig/0", true},
        {"GET", "pbx/getPbxParams", true},
        {"GET", "pbx/getPbxSdas", true},
        {"POST", "pbx/savePbxConfig", true},
        {"POST", "pbx/savePbxConfigAndApply", true},
        {"GET", "admin/getTreeWithCount", false},
        {"POST", "admin/createPbxToken/sbx-site-lyon", false},
    };
    struct Credential
    {
        const char* name;
        // No value sends the request without the header, which is another case than a header with
        // a wrong content.
        std::optional<QByteArray> authorization;
        int siteStatus;
        int companyStatus;
    };
    // 401 means that no valid token was recognised, and 403 that the token is valid but of the
    // other kind. The site and company tokens therefore swap their results between the two kinds
    // of endpoint.
    const Credential credentials[] = {
        {"no header", std::nullopt, 401, 401},
        {"unknown token", bearer(QStringLiteral("0123456789abcdef")), 401, 401},
        {"expired token", bearer(expired.token), 401, 401},
        {"token without Bearer", site.token.toUtf8(), 401, 401},
        {"site token", bearer(site.token), 200, 403},
        {"company token", bearer(company.token), 403, 200},
    };
    // Seven endpoints with six credentials each make 42 requests, and the trace names the pair
    // that failed.
    for (const Endpoint& endpoint : endpoints) {
        for (const Credential& credential : credentials) {
            SCOPED_TRACE(std::string(endpoint.path) + " with " + credential.name);
            HeaderList headers;
            if (credential.authorization)
                headers.append({"Authorization", *credential.authorization});
            const ClientReply reply =
                sendRequest(manager, endpoint.method, server.apiUrl(QString::fromLatin1(endpoint.path)),
                            endpoint.method == "POST" ? document : QByteArray(), headers);
            EXPECT_EQ(reply.status, endpoint.forSite ? credential.siteStatus : credential.companyStatus);
        }
    }
}

// ---- the sample site and company ----

TEST_F(FakeOperatorTest, SampleSiteServesItsDocuments)
{
    const Tokens site = signIn(sample::kSiteUser, sample::kSitePassword);

    const ClientReply config = get(QStringLiteral("pbx/getPbxConfig/0"), site.token);
    ASSERT_EQ(config.status, 200);
    // Compares names and order, so a section that is added, missing or moved fails here.
    EXPECT_EQ(config.keys(), (std::vector<std::string>{"context", "devices", "users", "groups", "entrGlobalConfig",
                                                       "incomingRoute", "internalCode", "functionKey", "dialPlans",
                                                       "hotelRoom", "macDrivers", "contactGrps"}));
    EXPECT_GE(config.json()["users"]["AllUsers"].size(), 3u);
    EXPECT_GE(config.json()["dialPlans"]["AllDialPlans"].size(), 3u);

    const ClientReply params = get(QStringLiteral("pbx/getPbxParams"), site.token);
    ASSERT_EQ(params.status, 200);
    EXPECT_TRUE(params.json()["options"].is_object());

    const ClientReply sdas = get(QStringLiteral("pbx/getPbxSdas"), site.token);
    ASSERT_EQ(sdas.status, 200);
    EXPECT_FALSE(sdas.json()["numbers"].empty());
}

// The menu header shows the signed-in company's logo: the sample one must decode.
TEST_F(FakeOperatorTest, SampleCompanyLogoIsAPicture)
{
    const std::pair<const char*, const char*> accounts[] = {{sample::kSiteUser, sample::kSitePassword},
                                                            {sample::kCompanyUser, sample::kCompanyPassword}};
    for (const auto& [user, password] : accounts) {
        const Tokens tokens = signIn(user, password);
        const ClientReply logo = get(QStringLiteral("custom/getLogo"), tokens.token);
        ASSERT_EQ(logo.status, 200) << user;
        // fromData gives a null image when the bytes cannot be decoded, so a text or a broken file
        // sent with status 200 is caught.
        const QImage image = QImage::fromData(logo.body);
        EXPECT_FALSE(image.isNull()) << user;
        EXPECT_GT(image.width(), image.height()) << user;
    }
}

TEST_F(FakeOperatorTest, CompanyAdministratorReadsTheTreeAndOpensItsSites)
{
    const Tokens company = signIn(sample::kCompanyUser, sample::kCompanyPassword);
    const ClientReply tree = get(QStringLiteral("admin/getTreeWithCount"), company.token);
    ASSERT_EQ(tree.status, 200);
    EXPECT_EQ(tree.keys(), (std::vector<std::string>{"tree", "counts"}));
    const Json root = tree.json()["tree"];
    EXPECT_EQ(root["sandbox"], sample::kCompanySandbox);
    EXPECT_EQ(root["type"], 0);
    // Three levels below the root, along the first child each time.
    const Json client = root["childrens"][0]["childrens"][0]["childrens"][0];
    EXPECT_EQ(client["type"], 3);
    ASSERT_EQ(client["childrens"].size(), 4u); // Paris, Lyon, a V1 site and a channels site

    struct Case
    {
        const char* sandbox;
        int status;
    };
    const Case cases[] = {
        {"sbx-site-paris", 200}, {"sbx-site-lyon", 200},
        {"sbx-site-lille", 200}, {"sbx-client-atelier", 404}, // not a site
        {"sbx-nowhere", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sandbox);
        const ClientReply reply = post(QStringLiteral("admin/createPbxToken/") + QLatin1String(c.sandbox), {},
                                       {{"Authorization", bearer(company.token)}});
        ASSERT_EQ(reply.status, c.status);
        // A refusal brings no tokens, so the checks below would have nothing to read.
        if (c.status != 200)
            continue;
        EXPECT_EQ(reply.keys(), (std::vector<std::string>{"token", "refresh_token", "token_type"}));
        EXPECT_EQ(reply.json()["token_type"], 4);
        // The token obtained must be one for a site: it reads the site's document and is refused
        // the company's tree, although a company administrator asked for it.
        const QString siteToken = json::toQString(reply.json()["token"].get<std::string>());
        EXPECT_EQ(get(QStringLiteral("pbx/getPbxConfig/0"), siteToken).status, 200);
        EXPECT_EQ(get(QStringLiteral("admin/getTreeWithCount"), siteToken).status, 403);
    }
    // Opening sites leaves the company session working.
    EXPECT_EQ(get(QStringLiteral("admin/getTreeWithCount"), company.token).status, 200);
}

TEST_F(FakeOperatorTest, SaveKeepsTheDocumentSentForTheNextLoadOfThatSiteOnly)
{
    const Tokens site = signIn(sample::kSiteUser, sample::kSitePassword);
    const QString lyon = QString::fromLatin1(sample::kSecondSiteSandbox);
    // Kept to show at the end that saving one site leaves the other alone.
    const QByteArray lyonBefore = server.site(lyon).config;

    struct Case
    {
        const char* path;
        bool applied;
    };
    const Case cases[] = {{"pbx/savePbxConfig", false}, {"pbx/savePbxConfigAndApply", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Loaded anew for each case, so the second save starts from the document left by the
        // first.
        Json document = get(QStringLiteral("pbx/getPbxConfig/0"), site.token).json();
        // Holds the path, so the two saves differ and the second cannot pass on what the first one
        // stored.
        document["context"] = std::string("saved_by_") + c.path;
        document["entrGlobalConfig"]["maxCall"] = 7;
        const QByteArray sent = json::dump(document);

        const ClientReply saved = post(QString::fromLatin1(c.path), sent, {{"Authorization", bearer(site.token)}});
        ASSERT_EQ(saved.status, 200);
        EXPECT_EQ(saved.keys(), (std::vector<std::string>{"result", "message", "alert"}));
        EXPECT_EQ(saved.json()["result"], 200);
        EXPECT_EQ(saved.json()["alert"], (Json{{"warnings", Json::array()}, {"errors", Json::array()}}));

        // The body must come back byte for byte, not merely as equal JSON, so the service may not
        // write it anew.
        EXPECT_EQ(get(QStringLiteral("pbx/getPbxConfig/0"), site.token).body, sent);
    }
    const FakeSite& paris = server.site(QString::fromLatin1(sample::kSiteSandbox));
    // Both paths count as a save, two in all, but just the second one applies the document.
    EXPECT_EQ(paris.saveCount, 2);
    EXPECT_EQ(paris.applyCount, 1);
    EXPECT_EQ(server.site(lyon).config, lyonBefore);
}

TEST_F(FakeOperatorTest, SaveOfSomethingElseThanAnObjectIsRefusedAndKeepsTheDocument)
{
    const Tokens site = signIn(sample::kSiteUser, sample::kSitePassword);
    const QByteArray before = get(QStringLiteral("pbx/getPbxConfig/0"), site.token).body;
    // An array is valid JSON but no object, the second body is cut short, and the third is empty.
    // Each is refused with the token accepted, so the 400 is about the body.
    for (const QByteArray& body : {QByteArray("[1,2]"), QByteArray("{\"context\":"), QByteArray()}) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(post(QStringLiteral("pbx/savePbxConfig"), body, {{"Authorization", bearer(site.token)}}).status, 400);
    }
    EXPECT_EQ(get(QStringLiteral("pbx/getPbxConfig/0"), site.token).body, before);
}

TEST_F(FakeOperatorTest, ProvisioningServiceAnswersTheReleaseInValue)
{
    // The provisioning service has its own base address and is asked without signing in.
    const QUrl url(server.provisioningUrl().toString() + QStringLiteral("/getkeyvalue/version_windows"));
    ClientReply reply = sendRequest(manager, "GET", url);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json()["value"], sample::kReleaseVersion);

    // The value is changed while the server runs, and the next request must already see it.
    server.setKeyValue(QStringLiteral("version_windows"), QStringLiteral("5.04.01"));
    EXPECT_EQ(sendRequest(manager, "GET", url).json()["value"], "5.04.01");

    const QUrl unknown(server.provisioningUrl().toString() + QStringLiteral("/getkeyvalue/version_mac"));
    EXPECT_EQ(sendRequest(manager, "GET", unknown).status, 404);
}

// ---- routes and recording ----

TEST_F(FakeOperatorTest, AddedRoutesReceiveDecodedCapturesAndRequestsKeepTheirRawForm)
{
    server.apiRoute("GET", QStringLiteral("contact/getContactPhoto/{photo}"),
                    [](FakeOperator&, const FakeRequest& request) {
                        return FakeResponse::text(200, request.captures.value(QStringLiteral("photo")).toUtf8());
                    });
    // %20 is a blank, %C3%A9 an "é" and %2F a slash. The encoded slash must not split the path, so
    // the route has to be matched before the capture is decoded.
    const QUrl url(server.apiUrl().toString() + QStringLiteral("/contact/getContactPhoto/Anne%20%C3%A9t%C3%A9%2F1"
                                                               "?size=small&name=a%26b"));
    const ClientReply reply = sendRequest(manager, "GET", url);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(QString::fromUtf8(reply.body), QStringLiteral("Anne été/1"));

    const FakeRequest& recorded = server.requests().last();
    EXPECT_EQ(recorded.target, "/api/v1/contact/getContactPhoto/Anne%20%C3%A9t%C3%A9%2F1?size=small&name=a%26b");
    EXPECT_EQ(recorded.query, "size=small&name=a%26b");
    // The query is split at "&" before its values are decoded. The other way round, %26 would cut
    // this value down to "a".
    EXPECT_EQ(recorded.queryItems().queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("a&b"));

    struct Case
    {
        QByteArray method;
        const char* path;
        int status;
    };
    // 405 answers a path that is known for another method, 404 a path that matches no route. "x/y"
    // shows that a capture takes one segment only.
    const Case cases[] = {
        {"DELETE", "contact/getContactPhoto/x", 405},
        {"GET", "contact/getContactPhoto/", 404}, // a capture is never empty
        {"GET", "contact/getContactPhoto/x/y", 404},
        {"GET", "nothing/here", 404},
        {"get", "pbx/getPbxParams", 405}, // methods are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(sendRequest(manager, c.method, server.apiUrl(QString::fromLatin1(c.path))).status, c.status);
    }
}

TEST_F(FakeOperatorTest, RequestsOnOneConnectionAreAnsweredInOrder)
{
    // Both requests are written at once, before an answer is read. The second asks to close the
    // connection, which marks the end of the exchange.
    const QByteArray answer = exchangeRaw(server.port(), "GET /provisioning/getkeyvalue/version_windows HTTP/1.1\r\n"
                                                         "Host: x\r\n\r\n"
                                                         "GET /provisioning/getkeyvalue/nothing HTTP/1.1\r\n"
                                                         "Host: x\r\nConnection: close\r\n\r\n");
    const qsizetype first = answer.indexOf("HTTP/1.1 200 OK");
    const qsizetype second = answer.indexOf("HTTP/1.1 404 Not Found");
    EXPECT_GE(first, 0);
    // indexOf gives -1 for a text that is absent, so a second position beyond a first one of 0 or
    // more shows both that the answers are there and that they come in order.
    EXPECT_GT(second, first);
    EXPECT_EQ(server.requests().size(), 2);
}

// ---- scripting ----

TEST_F(FakeOperatorTest, ScriptedAnswersApplyTheGivenNumberOfTimes)
{
    const Tokens site = signIn(sample::kSiteUser, sample::kSitePassword);
    const QString params = FakeOperator::apiPath(QStringLiteral("pbx/getPbxParams"));

    struct Case
    {
        const char* name;
        std::function<void(FakeOperator&)> script;
        std::vector<int> statuses; // of four requests in a row
    };
    // A script applies once, a given number of times, or without end when no number is given. One
    // for POST leaves GET alone. Two scripts for the same request are used in the order they were
    // placed: 418, then 401, then the normal answer.
    const Case cases[] = {
        {"401 once", [&](FakeOperator& s) { s.unauthorizedOnce("GET", params); }, {401, 200, 200, 200}},
        {"500 twice",
         [&](FakeOperator& s) { s.respond("GET", params, FakeResponse::error(500, QStringLiteral("boom")), 2); },
         {500, 500, 200, 200}},
        {"503 always",
         [&](FakeOperator& s) { s.respond("GET", params, FakeResponse::text(503, "down")); },
         {503, 503, 503, 503}},
        {"another method", [&](FakeOperator& s) { s.unauthorizedOnce("POST", params); }, {200, 200, 200, 200}},
        {"first script first",
         [&](FakeOperator& s) {
             s.respondOnce("GET", params, FakeResponse::text(418, "tea"));
             s.unauthorizedOnce("GET", params);
         },
         {418, 401, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed between cases: the 503 without end and the POST script are never used up and
        // would carry over into the next case.
        server.clearScripts();
        c.script(server);
        std::vector<int> statuses;
        for (int i = 0; i < 4; ++i)
            statuses.push_back(get(QStringLiteral("pbx/getPbxParams"), site.token).status);
        EXPECT_EQ(statuses, c.statuses);
    }
}

TEST_F(FakeOperatorTest, ScriptedAnswerCarriesItsStatusBodyAndHeaders)
{
    // The request carries no token, yet 502 and not 401 comes back: the script answers before the
    // token is checked.
    server.respondOnce("GET", FakeOperator::apiPath(QStringLiteral("pbx/getPbxSdas")),
                       FakeResponse::text(502, "gateway says no", "text/plain").withHeader("X-Trace", "abc"));
    QNetworkRequest request(server.apiUrl(QStringLiteral("pbx/getPbxSdas")));
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 502);
    EXPECT_EQ(reply->rawHeader("X-Trace"), "abc");
    EXPECT_EQ(reply->readAll(), "gateway says no");
    // Scripted answers are recorded like any other.
    EXPECT_EQ(server.requestsTo(FakeOperator::apiPath(QStringLiteral("pbx/getPbxSdas"))).size(), 1);
}

TEST_F(FakeOperatorTest, DelayHoldsTheNormalAnswerBack)
{
    const QString path = FakeOperator::provisioningPath(QStringLiteral("getkeyvalue/version_windows"));
    server.delay("GET", path, 400, 1);
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(server.baseUrl().toString() + path))));
    // Once the request has reached the server, an unfinished reply means that the answer is held
    // back and not that the request is still on its way.
    ASSERT_TRUE(server.waitForRequests(path));
    processEvents();
    EXPECT_FALSE(reply->isFinished());
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // After the delay comes the ordinary answer with its usual value, as the script changes the
    // time and not the content.
    EXPECT_EQ(json::parse(reply->readAll())["value"], sample::kReleaseVersion);
}

TEST_F(FakeOperatorTest, StreamedAnswerIsCutIntoChunksAtTheGivenBytes)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        // Offsets into the body, counted in bytes, at which a new chunk begins.
        QList<qsizetype> splitAt;
        QList<QByteArray> chunks;
    };
    // In the first case 4 falls inside "data" and its colon, and 14 between the two line ends that
    // close an event. In the second, 7 parts the two bytes of "é". In the fourth, 0 and 6 would
    // make empty chunks, 2 lies behind 4 and 9 is past the end, so 4 alone cuts.
    const Case cases[] = {
        {"two events", "data: {\"a\":1}\n\ndata: x\n\n", {4, 14}, {"data", ": {\"a\":1}\n", "\ndata: x\n\n"}},
        {"inside a UTF-8 character", "data: \xC3\xA9t\xC3\xA9\n\n", {7}, {"data: \xC3", "\xA9t\xC3\xA9\n\n"}},
        {"every byte", "abc", {1, 2}, {"a", "b", "c"}},
        {"offsets outside or backwards ignored", "abcdef", {0, 4, 2, 6, 9}, {"abcd", "ef"}},
        {"no offset", "abcdef", {}, {"abcdef"}},
    };
    const QString path = FakeOperator::apiPath(QStringLiteral("assistant/stream"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearScripts();
        server.respondOnce("POST", path,
                           FakeResponse::text(200, c.body, "text/event-stream").splitBodyAt(c.splitAt, 5));
        // Read through a raw socket, as a network reply hands over the joined body and hides where
        // the chunks were.
        const QByteArray answer = exchangeRaw(server.port(), "POST " + path.toUtf8() +
                                                                 " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n"
                                                                 "Connection: close\r\n\r\n");
        // Without an offset the body goes out whole, with its length of 6. With one it is chunked
        // and must end with the chunk of size zero.
        if (c.splitAt.isEmpty()) {
            EXPECT_TRUE(answer.contains("Content-Length: 6\r\n"));
            EXPECT_TRUE(answer.endsWith("\r\n\r\nabcdef"));
        } else {
            EXPECT_TRUE(answer.contains("Transfer-Encoding: chunked\r\n"));
            EXPECT_EQ(chunkPayloads(answer), c.chunks);
            EXPECT_TRUE(answer.endsWith("\r\n0\r\n\r\n"));
        }
    }
}

TEST_F(FakeOperatorTest, StreamKeptOpenDeliversItsPiecesWithoutEnding)
{
    const QString path = FakeOperator::apiPath(QStringLiteral("assistant/stream"));
    server.respondOnce("POST", path,
                       FakeResponse::text(200, "data: one\n\ndata: two\n\n", "text/event-stream")
                           .splitBodyAt({11}, 20)
                           .endWith(FakeResponse::Ending::KeepOpen));
    // Declared before the reply, whose handler writes to it, so it outlives the reply at the end
    // of the test.
    QByteArray received;
    std::unique_ptr<QNetworkReply> reply(
        manager.post(jsonRequest(QUrl(server.baseUrl().toString() + path)), QByteArray("{}")));
    QObject::connect(reply.get(), &QIODevice::readyRead, [&] { received += reply->readAll(); });
    // The split at 11 comes right after "data: one" and its two line ends, so the events arrive as
    // two pieces, gathered until both are there.
    ASSERT_TRUE(waitUntil([&] { return received == "data: one\n\ndata: two\n\n"; }));
    processEvents();
    EXPECT_FALSE(reply->isFinished());
    // The server leaves this answer open, so the client has to end it.
    reply->abort();
}

TEST_F(FakeOperatorTest, RepeatsGoOnOnceAClientThatFellBehindReadsAgain)
{
    // A client that stops reading makes the server hold unsent bytes; paced or not, the rest of
    // the repeats must come once it reads again.
    constexpr qint64 kPiece = 64 * 1024;
    // 48 MiB are 768 pieces of 64 KiB. The total must exceed what the buffers between server and
    // client can take, or the server would never have to wait.
    constexpr qint64 kTotal = 48 * 1024 * 1024;
    const QString path = FakeOperator::apiPath(QStringLiteral("assistant/stream"));
    // 0 sends the pieces without a pause and 1 with a pause of one millisecond, as both ways must
    // resume.
    for (const int intervalMs : {0, 1}) {
        SCOPED_TRACE(intervalMs);
        server.clearScripts();
        // Kept here because its sentBytes is a pointer: the copy given to the server counts in the
        // same place, so the test can follow the sending.
        const FakeResponse response =
            FakeResponse::text(200, "", "text/event-stream").repeat(QByteArray(kPiece, 'x'), kTotal, intervalMs);
        server.respondOnce("POST", path, response);

        QTcpSocket socket;
        // With a limited read buffer, Qt stops taking bytes from the system's socket once it is
        // full. The system's buffers then fill up as well and the server can send no more.
        socket.setReadBufferSize(kPiece);
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, int(kPiece));
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write("POST " + path.toUtf8() +
                     " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");

        // Unread until the server has stopped getting its bytes out.
        qint64 sent = -1;
        QElapsedTimer still;
        ASSERT_TRUE(waitUntil([&] {
            if (*response.sentBytes != sent) {
                sent = *response.sentBytes;
                still.start();
            }
            // The server counts as stuck when its count has not moved for 300 ms.
            return still.elapsed() >= 300;
        }));
        // If everything had been sent already, reading again would not show that the server
        // resumes.
        ASSERT_LT(sent, kTotal) << "the client's buffers took the whole answer";

        // 0 lifts the limit, so the socket takes bytes freely again.
        socket.setReadBufferSize(0);
        // Counts the headers and the chunk sizes too, so it is more than the payload and serves
        // the failure message alone.
        qint64 body = 0;
        QByteArray tail;
        waitUntil([&] {
            const QByteArray bytes = socket.readAll();
            body += bytes.size();
            // Keeps the last 16 bytes, enough to recognise the end of the answer without holding
            // 48 MiB.
            tail = (tail + bytes).right(16);
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        // The payload must have gone out in full, and the final empty chunk below shows that the
        // answer ended properly rather than being broken off.
        EXPECT_EQ(*response.sentBytes, kTotal);
        EXPECT_TRUE(tail.endsWith("\r\n0\r\n\r\n")) << body << " bytes received";
    }
}

TEST_F(FakeOperatorTest, DroppedStreamEndsTheAnswerWithAnError)
{
    const QString path = FakeOperator::apiPath(QStringLiteral("assistant/stream"));
    // The connection is dropped in the middle of the second event. A chunked answer that stops
    // before its last chunk is incomplete, so the client must report an error and not a normal
    // end.
    server.respondOnce("POST", path,
                       FakeResponse::text(200, "data: one\n\ndata: tw", "text/event-stream")
                           .splitBodyAt({11}, 20)
                           .endWith(FakeResponse::Ending::Drop));
    std::unique_ptr<QNetworkReply> reply(
        manager.post(jsonRequest(QUrl(server.baseUrl().toString() + path)), QByteArray("{}")));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
}

} // namespace

namespace {

// ---- websockets ----

TEST_F(FakeOperatorTest, WebSocketRouteTalksAndRecordsItsOpeningRequest)
{
    const QString path = FakeOperator::apiPath(QStringLiteral("supervision/events"));
    // The greeting uses the id from the query, which shows that the handler gets the opening
    // request. Later messages are echoed for as long as the socket lives.
    server.webSocketRoute(path, [](FakeOperator&, QWebSocket* socket, const FakeRequest& request) {
        socket->sendTextMessage(QStringLiteral("hello ") + request.queryItems().queryItemValue(QStringLiteral("id")));
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                         [socket](const QString& text) { socket->sendTextMessage(QStringLiteral("echo ") + text); });
    });
    // Applies to the first opening only, so the same path is refused once and then works.
    server.unauthorizedOnce("GET", path);

    QStringList received;
    auto open = [&](QWebSocket& socket) {
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1%2?id=7").arg(server.port()).arg(path)));
        request.setRawHeader("Authorization", "Bearer abc");
        // Connected before the socket is opened, so the greeting sent on connection cannot be
        // missed.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& text) { received << text; });
        socket.open(request);
    };

    QWebSocket refused;
    bool refusedFailed = false;
    QObject::connect(&refused, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                     [&] { refusedFailed = true; });
    open(refused);
    // A refusal may show as an error or as a socket that is no longer connected, so either ends
    // the wait.
    ASSERT_TRUE(waitUntil([&] { return refusedFailed || refused.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_NE(refused.state(), QAbstractSocket::ConnectedState);

    QWebSocket socket;
    open(socket);
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.sendTextMessage(QStringLiteral("ping"));
    // Two messages are expected, the greeting first, since the server sends it on opening, before
    // it has received the "ping".
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (QStringList{QStringLiteral("hello 7"), QStringLiteral("echo ping")}));

    const QList<FakeRequest> openings = server.requestsTo(path);
    // The refused opening is recorded too, so the accepted one is the second.
    ASSERT_EQ(openings.size(), 2);
    EXPECT_EQ(openings[1].method, "GET");
    EXPECT_EQ(openings[1].query, "id=7");
    EXPECT_EQ(openings[1].header("Authorization"), "Bearer abc");
    // The value of Upgrade may be written in any case, so it is compared in lower case.
    EXPECT_EQ(openings[1].header("Upgrade").toLower(), "websocket");
    socket.close();
}

} // namespace
