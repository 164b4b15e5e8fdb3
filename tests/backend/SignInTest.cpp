// Sign-in, site opening, automatic sign-in and sign-out against the local operator service.
#include "BackendFixture.h"

#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/LogoController.h"
#include "controllers/OptionsController.h"
#include "controllers/SessionApi.h"
#include "controllers/UIController.h"
#include "controllers/company/TreeController.h"
#include "controllers/company/TreeCountsController.h"
#include "controllers/velmira/AIController.h"
#include "models/SDA.h"
#include "utils/ApiUtils.h"
#include "utils/SecretMask.h"

#include <set>

using namespace halix;
using namespace halix::test;

namespace {

// Asks the container afresh on each call, so the tests can compare the page before and after a
// step.
QString pageId(state::Container& container)
{
    return container.get(uiControllerProvider).get()->pageId();
}

// Lets the tests compare documents as parsed JSON, so differences in spacing between the server's
// bytes and the written model do not matter.
json::Json document(const QByteArray& bytes)
{
    return json::parse(bytes);
}

} // namespace

TEST_F(BackendTest, SiteSignInSetsDocumentParametersOptionsAndSession)
{
    signIn(sample::kSiteUser, sample::kSitePassword);

    // An assertion rather than an expectation, because siteState() is dereferenced two lines
    // below.
    ASSERT_TRUE(login().isSiteLoggedIn());
    EXPECT_FALSE(login().isCompanyLoggedIn());
    const SiteLoggedInState site = *login().siteState();
    // The token is looked up on the server side, which proves that it was really issued there and
    // for which sandbox.
    const auto session = server.sessionOf(site.token);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->sandbox, sample::kSiteSandbox);

    // the store holds the site's document as the server sent it
    const auto& store = container.get(accountConfigControllerProvider);
    // The value is dereferenced next, so the test must stop here if the document never arrived.
    ASSERT_TRUE(store.hasValue());
    EXPECT_EQ(json::write(*store.value()), document(server.site(sample::kSiteSandbox).config));

    // the external numbers come from pbx/getPbxSdas, not from the parameters' own list
    const auto& params = container.get(adminConfigControllerProvider).value();
    const auto sdas = json::read<models::SDAList>(server.site(sample::kSiteSandbox).sdas);
    EXPECT_EQ(params.allSda, sdas.numbers);
    // With more than one number the equality above cannot pass on an empty or trivial list.
    EXPECT_GT(sdas.numbers.size(), 1);
    EXPECT_EQ(params.label, "Atelier Martin Paris");

    const Options options = container.get(optionsControllerProvider).get();
    EXPECT_TRUE(options.conf);
    EXPECT_EQ(options.rai, 5);
    EXPECT_TRUE(options.callRecord);

    EXPECT_EQ(pageId(container), pages::kSiteHomePageId);
    // The domain has to be in both places: the provider serves the running session, and the stored
    // entry is what automatic sign-in starts from later.
    EXPECT_EQ(container.get(domainControllerProvider).get(), domain());
    EXPECT_EQ(stored().value("companyDomain"), domain());
    // the company logo was fetched with the new token and cached
    ASSERT_TRUE(waitUntil([&] { return stored().contains("companyLogo"); }));
    EXPECT_EQ(server.lastRequestTo(api("custom/getLogo"))->bearerToken(), site.token);
    EXPECT_EQ(stored().value("companyLogo"), QString::fromLatin1(fakeLogo().toBase64()));
}

TEST_F(BackendTest, RememberedSignInStoresTheTokenSetEvenWhenLoadsFail)
{
    // The token request still succeeds; only the document that follows it fails. This separates
    // storing the set from opening the site.
    server.respond("GET", api("pbx/getPbxConfig/0"), FakeResponse::text(500, "boom"));
    signIn(sample::kSiteUser, sample::kSitePassword, true);
    EXPECT_FALSE(login().isSiteLoggedIn());
    ASSERT_TRUE(stored().contains("login_preferences"));
    // Reading the entry back through fromJson shows that it is a complete set, not just some text
    // under the key.
    const auto set = LoginPreferences::fromJson(json::parse(stored().value("login_preferences").toUtf8()));
    EXPECT_EQ(set.tokenType, 4);
    // The stored token must be one the server knows.
    EXPECT_TRUE(server.sessionOf(set.token).has_value());
}

TEST_F(BackendTest, CompanySignInFillsTheTreeHolders)
{
    // Before a sign-in the tree holder has no value at all, and asking for it throws instead of
    // giving an empty tree.
    EXPECT_THROW(container.get(treeControllerProvider).value(), state::NoValueError);
    signIn(sample::kCompanyUser, sample::kCompanyPassword);

    ASSERT_TRUE(login().isCompanyLoggedIn());
    EXPECT_FALSE(login().isSiteLoggedIn());
    const auto& root = container.get(treeControllerProvider).value();
    EXPECT_EQ(root.sandbox, sample::kCompanySandbox);
    // Both sides come from one server document, which carries the tree and the counts under
    // separate keys; the two holders must each receive their own half.
    EXPECT_EQ(json::write(root), server.treeDocument()["tree"]);
    EXPECT_EQ(json::write(container.get(treeCountsControllerProvider).value()), server.treeDocument()["counts"]);
    QStringList sites;
    // Sites are the nodes of type 4. The walk covers the whole tree, so a site is found at
    // whatever depth it hangs.
    for (const auto& node : root.getAllDescendants())
        if (node.type == 4)
            sites.append(node.sandbox);
    EXPECT_TRUE(sites.contains(sample::kSiteSandbox));
    EXPECT_EQ(pageId(container), pages::kCompanyHomePageId);
    // A company session has token type 0, while a site session remembered in the test above has 4.
    EXPECT_EQ(login().companyState()->tokenType, 0);
    // a company sign-in loads no site document
    EXPECT_FALSE(container.get(accountConfigControllerProvider).hasValue());
    EXPECT_TRUE(server.requestsTo(api("pbx/getPbxConfig/0")).isEmpty());
}

TEST_F(BackendTest, CompanyAdministratorOpensASiteAndLeavesIt)
{
    // Signs in with the remember flag set, so that there is a stored set whose removal can be
    // observed at the first sign-out.
    signIn(sample::kCompanyUser, sample::kCompanyPassword, true);
    // Taken by value, so it still holds the state from before the site was opened when it is
    // compared further down.
    const CompanyLoggedInState company = *login().companyState();
    ASSERT_TRUE(stored().contains("login_preferences"));

    // Finishing this task does not mean that the site's document has arrived; the loads go on
    // behind it, so waitForSignIns has to follow before the holders are checked.
    runTask(login().pickSiteAndInitPbx(company.token, sample::kSiteSandbox));
    waitForSignIns();

    ASSERT_TRUE(login().isSiteLoggedIn());
    EXPECT_EQ(*login().companyState(), company);
    const auto request = server.lastRequestTo(api("admin/createPbxToken/sbx-site-paris"));
    ASSERT_TRUE(request);
    // The company token authorises the request, and the site is named in the path alone, hence the
    // empty body expected below.
    EXPECT_EQ(request->bearerToken(), company.token);
    EXPECT_TRUE(request->body.isEmpty());
    EXPECT_FALSE(login().siteState()->isClient);
    EXPECT_EQ(server.sessionOf(login().siteState()->token)->sandbox, sample::kSiteSandbox);
    EXPECT_EQ(json::write(*container.get(accountConfigControllerProvider).value()),
              document(server.site(sample::kSiteSandbox).config));
    EXPECT_EQ(pageId(container), pages::kSiteHomePageId);

    // The first sign-out closes only the site: the company state is still the same and its home
    // page returns. It takes a second sign-out to empty the login state and reach the login page.
    runTask(login().logout());
    EXPECT_FALSE(login().isSiteLoggedIn());
    EXPECT_EQ(*login().companyState(), company);
    EXPECT_EQ(pageId(container), pages::kCompanyHomePageId);
    // The stored set is already dropped by the first sign-out. The removal is waited for, as it
    // need not be complete when the task ends.
    ASSERT_TRUE(waitUntil([&] { return !stored().contains("login_preferences"); }));

    runTask(login().logout());
    EXPECT_TRUE(login().get().isEmpty());
    EXPECT_EQ(pageId(container), pages::kLoginPageId);
}

// Two sites opened one after the other from the tree, the first one's answer held back until
// the second one's came: the second site is the one open, with its own token, document and
// parameters, whichever answer of the first comes back last.
class OverlappingSiteOpenings : public BackendTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(OverlappingSiteOpenings, EndWithTheSecondSitesDocumentAndToken)
{
    signIn(sample::kCompanyUser, sample::kCompanyPassword);
    const QString companyToken = login().companyState()->token;
    ASSERT_TRUE(server.hasSite(sample::kSecondSiteSandbox));
    // Wrapped in a QByteArray to compare the text; comparing two const char* would only compare
    // addresses.
    const bool tokenLast = QByteArray(GetParam()) == "token";
    // The first site's token path contains its sandbox, so holding it leaves the second site's
    // token request free. The document path is the same for both sites.
    const QString firstToken = api(QStringLiteral("admin/createPbxToken/") + QLatin1String(sample::kSiteSandbox));
    const QString documents = api("pbx/getPbxConfig/0");
    if (tokenLast)
        server.hold("POST", firstToken);
    else
        server.hold("GET", documents);

    // In the token case this task stays unfinished for now: its answer is held, so running it to
    // the end here would wait for something that is released only further down.
    auto first = login().pickSiteAndInitPbx(companyToken, sample::kSiteSandbox);
    if (!tokenLast) {
        runTask(std::move(first)); // its token came: its document is asked for, and held
        ASSERT_TRUE(server.waitForRequests(documents, 1));
    }
    auto second = login().pickSiteAndInitPbx(companyToken, sample::kSecondSiteSandbox);
    runTask(std::move(second));
    // The expected number depends on how far the first opening got. With its token held it has not
    // asked for a document, so only the second site's request is counted: 1. With its document
    // held both requests are there: 2.
    ASSERT_TRUE(server.waitForRequests(documents, tokenLast ? 1 : 2));
    // Must come after the wait above, so that the first site's answer is let go only when the
    // second opening is well under way.
    server.releaseHeld();
    if (tokenLast)
        runTask(std::move(first));
    waitForSignIns();

    ASSERT_TRUE(login().isSiteLoggedIn());
    // The sandbox comes from the server's record of the live token, and the expected document and
    // parameters are then looked up by it. Token and content therefore have to belong together.
    const QString sandbox = server.sessionOf(login().siteState()->token)->sandbox;
    EXPECT_EQ(sandbox, sample::kSecondSiteSandbox);
    EXPECT_EQ(json::write(*container.get(accountConfigControllerProvider).value()),
              document(server.site(sandbox).config));
    // The expected parameters are the server's own, with allSda replaced by the separately served
    // numbers, as the controller does when it loads them.
    EXPECT_EQ(container.get(adminConfigControllerProvider).value(), [&] {
        auto params = json::read<models::AdminConfig>(server.site(sandbox).params);
        params.allSda = json::read<models::SDAList>(server.site(sandbox).sdas).numbers;
        return params;
    }());
    // The overtaken answer must be dropped silently, without a message to the user.
    EXPECT_TRUE(notifications.keys().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(FirstAnswerLast, OverlappingSiteOpenings, testing::Values("document", "token"),
                         [](const auto& info) { return std::string(info.param); });

// No waitForSignIns stands between sign-in and sign-out, so the sign-out can fall while the
// delayed document is outstanding. The wait comes afterwards, giving the late answer its chance to
// fill the store before the checks.
TEST_F(BackendTest, SignOutWhileASiteLoadsOpensNothing)
{
    server.delay("GET", api("pbx/getPbxConfig/0"), 200, 1);
    runTask(login().login(domain(), sample::kSiteUser, sample::kSitePassword, false));
    runTask(login().logout());
    waitForSignIns();
    EXPECT_TRUE(login().get().isEmpty());
    EXPECT_FALSE(container.get(accountConfigControllerProvider).hasValue());
}

TEST_F(BackendTest, TokenRefreshKeepsTheCurrentPage)
{
    signIn(sample::kSiteUser, sample::kSitePassword);
    // Keeps the pointer itself, so the comparison below fails even if a new page with the same id
    // took its place.
    const PagePtr page = container.get(uiControllerProvider).get();
    int rebuilds = 0;
    auto subscription = container.get(uiControllerProvider).listen([&] { ++rebuilds; });
    runTask(login().refreshAndGetToken());
    EXPECT_EQ(container.get(uiControllerProvider).get(), page);
    // Also catches a change that was undone again, which the comparison of pointers alone would
    // miss.
    EXPECT_EQ(rebuilds, 0);
}

// ---- automatic sign-in ---------------------------------------------------------------

TEST_F(BackendTest, AutomaticSignInRefreshesTheStoredSetAndOpensTheSession)
{
    // The server session has the client flag set while the stored set below says false. The two
    // differ on purpose, so the final check can tell which source was used.
    const auto issued = server.issueTokens({4, sample::kSiteSandbox, true});
    // This local hides the fixture's stored(), which is why the calls below go through this->.
    const LoginPreferences stored{issued.token, issued.refreshToken, 4, false};
    this->stored().insert("companyDomain", domain());
    this->stored().insert("login_preferences", QString::fromStdString(stored.toJson().dump()));

    EXPECT_TRUE(runTask(login().autoLoginFromStorage()));
    waitForSignIns();

    ASSERT_TRUE(login().isSiteLoggedIn());
    const auto refresh = server.lastRequestTo(api("public/refreshToken"));
    ASSERT_TRUE(refresh);
    EXPECT_EQ(json::toQString(refresh->jsonBody()["refresh_token"].get<std::string>()), issued.refreshToken);
    const auto rewritten = LoginPreferences::fromJson(json::parse(this->stored().value("login_preferences").toUtf8()));
    // The refresh replaces the token, and the new set has to be written back; otherwise the next
    // start would begin from a set that is no longer current.
    EXPECT_EQ(rewritten.token, login().siteState()->token);
    EXPECT_NE(rewritten.token, issued.token);
    // the client flag follows the refresh answer, not the stored set
    EXPECT_TRUE(login().siteState()->isClient);
    EXPECT_EQ(container.get(domainControllerProvider).get(), domain());
}

// One reason for automatic sign-in to give up. The row says what is put in storage beforehand and
// whether the refresh is refused.
struct AutoCase
{
    const char* name;
    // A null string means that no domain is stored at all, as opposed to storing an empty one.
    QString domain;
    bool storeSet;
    bool refreshRefused;
};

std::ostream& operator<<(std::ostream& os, const AutoCase& c)
{
    return os << c.name;
}

class AutomaticSignInStops : public BackendTest, public testing::WithParamInterface<AutoCase>
{
};

TEST_P(AutomaticSignInStops, QuietlyAndKeepsTheStoredSet)
{
    // The tokens are really issued by the server, so a stop cannot be blamed on an unknown token;
    // the row's own reason has to cause it.
    const auto issued = server.issueTokens({4, sample::kSiteSandbox, false});
    const QString set =
        QString::fromStdString(LoginPreferences{issued.token, issued.refreshToken, 4, false}.toJson().dump());
    if (!GetParam().domain.isNull())
        stored().insert("companyDomain", GetParam().domain);
    if (GetParam().storeSet)
        stored().insert("login_preferences", set);
    if (GetParam().refreshRefused)
        server.respond("POST", api("public/refreshToken"), FakeResponse::text(401, "expired"));

    // Giving up is reported through the return value alone: no throw, no login state and no
    // notification.
    EXPECT_FALSE(runTask(login().autoLoginFromStorage()));
    waitForSignIns();
    EXPECT_TRUE(login().get().isEmpty());
    EXPECT_TRUE(notifications.keys().isEmpty());
    if (GetParam().storeSet) {
        // Compared as exact text: a refused refresh must neither clear nor rewrite the set.
        EXPECT_EQ(stored().value("login_preferences"), set);
    }
    // In the rows without a refused refresh the stop must come before the network is touched.
    if (!GetParam().refreshRefused) {
        EXPECT_TRUE(server.requests().isEmpty());
    }
}

// The third domain contains a slash and a question mark, so it is more than a host name and must
// be turned down before a request address is built from it.
INSTANTIATE_TEST_SUITE_P(Table, AutomaticSignInStops,
                         testing::Values(AutoCase{"no_domain", QString(), true, false},
                                         AutoCase{"no_stored_set", "demo.local", false, false},
                                         AutoCase{"stored_domain_not_a_host", "demo.local/evil?", true, false},
                                         AutoCase{"refresh_refused", "demo.local", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- secrets ---------------------------------------------------------------------------

TEST_F(BackendTest, ConsoleNeverHoldsATokenOrAPassword)
{
    // Differs from the sample password, so that the typed one of the refused attempt and the one
    // of the working sign-in can be searched for separately.
    const QString password = QStringLiteral("s3cret-Pa55");
    // a refused sign-in whose answer echoes what it was sent
    server.respondOnce("POST", api("public/getToken"),
                       FakeResponse::text(400, "bad credentials for password s3cret-Pa55"));
    runTask(login().login(domain(), sample::kSiteUser, password, true));
    // The 400 above was set for a single request, so this second attempt reaches the normal token
    // answer.
    signIn(sample::kSiteUser, sample::kSitePassword, true);
    // Copied now, because the refresh further down replaces the tokens in the login state.
    const SiteLoggedInState first = *login().siteState();
    // a refused call, its refresh, and a refused refresh echoing the tokens
    server.unauthorizedOnce("GET", api("pbx/getPbxParams"));
    Headers headers = ApiUtils::getAuthorizationHeader(first.token);
    // The first attempt is refused with 401, which makes callWithRefresh fetch new tokens. That is
    // why the state is read a second time afterwards: the old and the new pair must both stay off
    // the console.
    runTask(SessionApi::callWithRefresh(
        container, [](QString d, Headers h, bool) { return ApiUtils::get(d, QStringLiteral("pbx/getPbxParams"), h); },
        headers));
    const SiteLoggedInState second = *login().siteState();
    server.respondOnce("POST", api("public/refreshToken"),
                       FakeResponse::text(500, ("refused " + second.token + " / " + second.refreshToken).toUtf8()));
    EXPECT_TRUE(failureOf(login().refreshAndGetToken()).has_value());

    // Without this check the loop would also pass on a console that recorded nothing.
    ASSERT_FALSE(console.lines().isEmpty());
    for (const QString& secret : {password, QString::fromLatin1(sample::kSitePassword), first.token, first.refreshToken,
                                  second.token, second.refreshToken})
        EXPECT_FALSE(console.contains(secret)) << "console holds " << secret.toStdString() << ":\n"
                                               << console.all().toStdString();
}

// The session's live tokens and the typed password are masked in every console line, whatever
// carries them: an assistant event, an error text the request's own mask does not know them in,
// a plain line.
struct EchoCase
{
    const char* name;
    // Puts the echoed sentence on the console by one particular route. The test body does not care
    // which, but the sentence must be printed whole, since the masked version is searched for in
    // full.
    std::function<void(state::Container&, FakeOperator&, const QString& echoed)> write;
};

std::ostream& operator<<(std::ostream& os, const EchoCase& c)
{
    return os << c.name;
}

class LiveSecretsOnConsole : public BackendTest, public testing::WithParamInterface<EchoCase>
{
};

TEST_P(LiveSecretsOnConsole, AreMaskedWhereverTheyStand)
{
    signIn(sample::kSiteUser, sample::kSitePassword, true);
    const SiteLoggedInState site = *login().siteState();
    const QStringList secrets{site.token, site.refreshToken, QString::fromLatin1(sample::kSitePassword)};
    // The three values go in through one arg() call, which replaces the markers in a single pass;
    // chained calls could mistake a percent sign inside a token for the next marker.
    const QString echoed =
        QStringLiteral("the token is %1, refresh %2, password %3").arg(secrets[0], secrets[1], secrets[2]);
    {
        // Opened after the sign-in and closed with the block, so it sees just the lines of the
        // row's write.
        ConsoleCapture lines;
        GetParam().write(container, server, echoed);
        ASSERT_FALSE(lines.lines().isEmpty());
        // Looks for the full sentence with its three masks, which shows that the words between the
        // secrets are kept and the line was not simply suppressed.
        EXPECT_TRUE(lines.contains(QStringLiteral("the token is ****, refresh ****, password ****")))
            << lines.all().toStdString();
        for (const QString& secret : secrets)
            EXPECT_FALSE(lines.contains(secret)) << secret.toStdString() << " in:\n" << lines.all().toStdString();
    }
    // After sign-out the console no longer holds them as secrets.
    runTask(login().logout());
    // A new capture, so the line below is not mixed with what the sign-out printed.
    ConsoleCapture after;
    Console::write(QStringLiteral("after ") + site.token);
    // The token is expected in clear here: masking follows the live session and does not pile up
    // the tokens of past ones.
    EXPECT_TRUE(after.contains(site.token));
}

INSTANTIATE_TEST_SUITE_P(Table, LiveSecretsOnConsole,
                         testing::Values(EchoCase{"assistant_event",
                                                  [](state::Container& c, FakeOperator&, const QString& echoed) {
                                                      // A well-formed event, so the sentence travels
                                                      // inside the answer field and is printed only after
                                                      // parsing.
                                                      const json::Json event = {{"messageType", 2},
                                                                                {"answer", echoed.toStdString()},
                                                                                {"dialplanName", "DialPlan1"}};
                                                      AIController::handleEvent(c, QString::fromUtf8(json::dump(event)),
                                                                                QStringLiteral("DialPlan1"));
                                                  }},
                                         EchoCase{"malformed_assistant_event",
                                                  [](state::Container& c, FakeOperator&, const QString& echoed) {
                                                      // The sentence follows the colon without quotes, so
                                                      // the text is not valid JSON and the handler has to
                                                      // deal with it as raw text.
                                                      AIController::handleEvent(c, QStringLiteral("{\"x\": ") + echoed,
                                                                                QStringLiteral("DialPlan1"));
                                                  }},
                                         // the request's own mask knows no token: the call carried none
                                         EchoCase{"error_text_of_a_call_without_the_token",
                                                  [](state::Container&, FakeOperator& server, const QString& echoed) {
                                                      server.respondOnce("GET", api("pbx/getPbxParams"),
                                                                         FakeResponse::text(500, echoed.toUtf8()));
                                                      // No headers are passed, so the failure text can
                                                      // still contain the secrets; the masking has to
                                                      // happen when the line is written below.
                                                      const auto failure =
                                                          failureOf(ApiUtils::get(QString::fromLatin1(sample::kDomain),
                                                                                  QStringLiteral("pbx/getPbxParams")));
                                                      // In a lambda this assertion leaves only the lambda.
                                                      // The test body then continues, and its check for
                                                      // recorded lines reports the rest.
                                                      ASSERT_TRUE(failure.has_value());
                                                      Console::write(QStringLiteral("Erreur : ") + *failure);
                                                  }},
                                         EchoCase{"plain_line",
                                                  [](state::Container&, FakeOperator&, const QString& echoed) {
                                                      Console::write(QStringLiteral("note: ") + echoed);
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Every value under one of the secret keys of a site document, anywhere in `value`.
void collectUnder(const json::Json& value, QStringList& out)
{
    // The key names as they stand in the written JSON, compared exactly and case included.
    static const std::set<std::string> keys{"userPass", "pass", "emailPass", "passVoicemail", "voiceMailPassword"};
    if (value.is_object()) {
        for (const auto& [key, v] : value.items()) {
            // Only text is collected. A secret key with an object or array under it is searched
            // further, and null or a number adds nothing. Duplicates and empty strings are kept,
            // so two lists can be compared by their size.
            if (keys.contains(key) && v.is_string())
                out.append(json::toQString(v.get<std::string>()));
            else
                collectUnder(v, out);
        }
    } else if (value.is_array()) {
        for (const auto& element : value)
            collectUnder(element, out);
    }
}

} // namespace

// A save refused by a server that echoes the document: the secret fields are masked
// where they stand and nothing else of the line changes.
TEST_F(BackendTest, SaveErrorEchoingTheDocumentMasksItsSecretFieldsWhereTheyStand)
{
    signIn(sample::kSiteUser, sample::kSitePassword);
    // A reference, as the edited document has to be set in the same controller that saves it.
    auto& store = container.get(accountConfigControllerProvider);
    // a small document holding each of the secret fields, so the echo fits one line
    auto changed = std::make_shared<models::AccountConfig>(*store.value());
    // These three lists are cut down to their first element next; first() on an empty list is not
    // allowed.
    ASSERT_FALSE(changed->users.allUsers.isEmpty());
    ASSERT_FALSE(changed->groups.allGroups.isEmpty());
    ASSERT_FALSE(changed->hotelRoom.allRooms.isEmpty());
    changed->users.allUsers = {changed->users.allUsers.first()};
    // A recognisable value, used below to prove that the collector really reaches the sent fields.
    changed->users.allUsers[0].userPassword = QStringLiteral("e7Kq");
    changed->groups.allGroups = {changed->groups.allGroups.first()};
    changed->hotelRoom.allRooms = {changed->hotelRoom.allRooms.first()};
    changed->devices.allDevices.clear();
    changed->dialplans.allDialPlans.clear();
    changed->contactGrps.listeGroupes.clear();
    changed->macDrivers.macInfos.clear();
    changed->incomingRoutes.allRoutes.clear();
    store.setValue(changed);
    // Sends the request body back unchanged with a 500, so the failure text contains precisely
    // what was saved.
    server.apiRoute("POST", QStringLiteral("pbx/savePbxConfig"), [](FakeOperator&, const FakeRequest& request) {
        return FakeResponse::text(500, request.body, "application/json");
    });
    // Hides the fixture's console of the same name and records only from the save onwards.
    ConsoleCapture console;
    const std::optional<QString> failure = failureOf(store.save(login().siteState()->token));
    ASSERT_TRUE(failure.has_value());

    // Taken from the server's record, where the secrets are still in clear; it is the reference
    // for the masked echo.
    const json::Json sent = json::parse(server.lastRequestTo(api("pbx/savePbxConfig"))->body);
    QStringList secrets;
    collectUnder(sent, secrets);
    ASSERT_TRUE(secrets.contains(QStringLiteral("e7Kq")));
    // Makes sure that the comparisons below are not between two empty or nearly empty lists.
    ASSERT_GE(secrets.size(), 5);
    // Cuts off the lead-in before the first brace. That the rest still parses shows that masking
    // left the JSON intact.
    const QString body = failure->mid(failure->indexOf(QLatin1Char('{')));
    const json::Json echoed = json::parse(body.toUtf8());
    QStringList shown;
    collectUnder(echoed, shown);
    // Equal sizes mean that no secret field was dropped; the next line then requires the mask in
    // each of them.
    EXPECT_EQ(shown.size(), secrets.size());
    EXPECT_EQ(shown.count(QStringLiteral("****")), shown.size()) << shown.join(',').toStdString();
    // the rest is untouched
    EXPECT_EQ(echoed["context"], sent["context"]);
    // A field right beside the masked password in the same object, so masking that spread too far
    // would show here.
    EXPECT_EQ(echoed["users"]["AllUsers"][0]["userName"], sent["users"]["AllUsers"][0]["userName"]);
    EXPECT_EQ(echoed["functionKey"], sent["functionKey"]);
    // The console line is the head of the same masked text.
    EXPECT_TRUE(console.lines().contains(Console::shown(QStringLiteral("Error 500 - ") + body)))
        << console.all().toStdString();
}

// A one-letter password echoed in plain text: the answer is withheld, not garbled.
TEST_F(BackendTest, PlainTextAnswerRepeatingAShortPasswordIsWithheldWhole)
{
    // The letter also occurs inside the other words. Masking it wherever it stands would give "bad
    // cr****d****ntials: ****", which would both be unreadable and reveal the letter.
    server.respondOnce("POST", api("public/getToken"), FakeResponse::text(400, "bad credentials: e"));
    ConsoleCapture console;
    runTask(login().login(domain(), sample::kSiteUser, QStringLiteral("e"), false));
    EXPECT_FALSE(console.contains(QStringLiteral("bad credentials")));
    // Rules out a partly masked answer: the text must be missing altogether, with only the notice
    // in its place.
    EXPECT_FALSE(console.contains(QStringLiteral("****")));
    EXPECT_TRUE(console.contains(QStringLiteral("withheld"))) << console.all().toStdString();
}

// A refused sign-in whose answer repeats the typed password inside its message: a password
// long enough is masked where it stands; a shorter one withholds the answer, JSON or text.
struct EchoedPasswordCase
{
    const char* name;
    const char* password;
    // Chooses between a JSON error answer and plain text with the same message.
    bool json;
    // Default used by the rows that give no message of their own; %1 is replaced by the password.
    const char* message = "bad password for admin: %1";
};

std::ostream& operator<<(std::ostream& os, const EchoedPasswordCase& c)
{
    return os << c.name;
}

class EchoedPassword : public BackendTest, public testing::WithParamInterface<EchoedPasswordCase>
{
};

TEST_P(EchoedPassword, IsNeverPrinted)
{
    const EchoedPasswordCase& c = GetParam();
    const QString password = QString::fromLatin1(c.password);
    const QString message = QString::fromLatin1(c.message).arg(password);
    server.respondOnce("POST", api("public/getToken"),
                       c.json ? FakeResponse::error(401, message) : FakeResponse::text(401, message.toUtf8()));
    ConsoleCapture console;
    runTask(login().login(domain(), sample::kSiteUser, password, false));
    ASSERT_FALSE(console.lines().isEmpty());
    // Searches for the whole message and not for the bare password, since a password of one letter
    // may well occur in unrelated words on the console.
    EXPECT_FALSE(console.contains(QString::fromLatin1(c.message).arg(password))) << console.all().toStdString();
    // The limit comes from SecretMask itself, so a row does not have to state which outcome it
    // expects. The masked branch looks for the default wording, so a row with its own message
    // belongs in the short branch.
    if (password.size() >= SecretMask::kMinInnerSecretChars) {
        EXPECT_TRUE(console.contains(QStringLiteral("bad password for admin: ****"))) << console.all().toStdString();
    } else {
        // Even the harmless beginning of the message must be gone, which tells a withheld answer
        // from a masked one.
        EXPECT_FALSE(console.contains(QStringLiteral("bad password"))) << console.all().toStdString();
        EXPECT_TRUE(console.contains(QStringLiteral("withheld"))) << console.all().toStdString();
    }
}

// Three and four letters are tried in both answer forms. In the glued row the message becomes "bad
// password for adminabc: abc", so the password also stands at the end of another word.
INSTANTIATE_TEST_SUITE_P(
    Table, EchoedPassword,
    testing::Values(EchoedPasswordCase{"one_letter_json", "q", true}, EchoedPasswordCase{"one_letter_text", "q", false},
                    EchoedPasswordCase{"three_letters_json", "abc", true},
                    EchoedPasswordCase{"three_letters_text", "abc", false},
                    EchoedPasswordCase{"four_letters_json", "abcd", true},
                    EchoedPasswordCase{"four_letters_text", "abcd", false},
                    EchoedPasswordCase{"three_letters_glued_json", "abc", true, "bad password for adminabc: %1"}),
    [](const auto& info) { return std::string(info.param.name); });
