// "Remember me" through token refreshes and restarts: the console signed in by hand, its token
// refreshed, then closed and started again (a new container and window) over the same secure
// store, twice.
#include "ShellFixture.h"

#include "models/LoginPreferences.h"
#include "models/json/Json.h"
#include "support/RunTask.h"

#include <QCheckBox>

namespace halix::test {
namespace {

struct RememberCase
{
    const char* name;
    const char* user;
    const char* password;
    bool remember;
    bool opensASite;     // a company administrator opens the sample site, whose token is refreshed
    QString shownAfter;  // the page a restart shows
    int storedTokenType; // -1: nothing stored
};

std::ostream& operator<<(std::ostream& os, const RememberCase& c)
{
    return os << c.name;
}

// The token set in the secure store, if any.
std::optional<LoginPreferences> storedSetIn(const FakeSecureStorage& storage)
{
    const auto& values = storage.store->values;
    if (!values.contains(QStringLiteral("login_preferences")))
        return std::nullopt;
    return LoginPreferences::fromJson(json::parse(values.value(QStringLiteral("login_preferences")).toUtf8()));
}

class RememberedSession : public ShellTest, public testing::WithParamInterface<RememberCase>
{
protected:
    std::optional<LoginPreferences> storedSet() const { return storedSetIn(storage); }

    // The access token of the session a refresh renews.
    static QString activeToken(const LoginController& login)
    {
        if (auto site = login.siteState())
            return site->token;
        return login.companyState() ? login.companyState()->token : QString();
    }
};

TEST_P(RememberedSession, SurvivesRefreshesAndRestarts)
{
    const RememberCase& c = GetParam();
    start();
    find<QCheckBox>(QStringLiteral("rememberMe"))->setChecked(c.remember);
    signInByHand(c.user, c.password);
    ASSERT_TRUE(waitUntil([&] { return !login().get().isEmpty() && !login().isSigningIn(); }));
    if (c.opensASite) {
        runTask(login().pickSiteAndInitPbx(login().companyState()->token, QString::fromLatin1(sample::kSiteSandbox)));
        ASSERT_TRUE(waitUntil([&] { return login().isSiteLoggedIn() && !login().isSigningIn(); }));
    }

    std::unique_ptr<state::Container> restarted;
    std::unique_ptr<ui::MyApp> window;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LoginController& session = restarted ? restarted->get(loginControllerProvider) : login();
        const QString before = activeToken(session);
        const QString renewed = runTask(session.refreshAndGetToken());
        ASSERT_NE(renewed, before);
        const std::optional<LoginPreferences> stored = storedSet();
        if (c.storedTokenType < 0) {
            EXPECT_FALSE(stored);
        } else {
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->tokenType, c.storedTokenType);
            // the stored pair is the one in use, not the pair the refresh retired
            const QString storedToken = c.opensASite ? session.companyState()->token : renewed;
            EXPECT_EQ(stored->token, storedToken);
            EXPECT_TRUE(server.sessionOf(stored->token).has_value());
        }

        // Close the console and start it again over the same secure store.
        window.reset();
        app.reset();
        processEvents();
        ASSERT_TRUE(waitUntil([] { return detachedTasksRunning() == 0; }));
        restarted = std::make_unique<state::Container>();
        window = std::make_unique<ui::MyApp>(*restarted);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isReleaseCheckDone(); }));
        LoginController& again = restarted->get(loginControllerProvider);
        ASSERT_TRUE(waitUntil([&] {
            const PagePtr page = window->shownPage();
            return page && page->pageId() == c.shownAfter && !again.isSigningIn();
        }));
        if (c.storedTokenType < 0)
            break;
        EXPECT_FALSE(again.get().isEmpty());
    }
    EXPECT_FALSE(console.contains(QStringLiteral("Invalid refresh token")));
    window.reset();
    processEvents();
    EXPECT_TRUE(waitUntil([] { return detachedTasksRunning() == 0; })); // before the container goes
}

INSTANTIATE_TEST_SUITE_P(Table, RememberedSession,
                         testing::Values(RememberCase{"site_account", sample::kSiteUser, sample::kSitePassword, true,
                                                      false, pages::kSiteHomePageId, 4},
                                         RememberCase{"company_account", sample::kCompanyUser, sample::kCompanyPassword,
                                                      true, false, pages::kCompanyHomePageId, 0},
                                         RememberCase{"company_account_with_a_site_open", sample::kCompanyUser,
                                                      sample::kCompanyPassword, true, true, pages::kCompanyHomePageId,
                                                      0},
                                         RememberCase{"site_account_not_remembered", sample::kSiteUser,
                                                      sample::kSitePassword, false, false, pages::kLoginPageId, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refresh whose answer comes after the sign-out: the answer is dropped, nothing is stored, and
// a restart shows the sign-in page.
struct LateRefreshCase
{
    const char* name;
    const char* user;
    const char* password;
};

std::ostream& operator<<(std::ostream& os, const LateRefreshCase& c)
{
    return os << c.name;
}

class LateRefresh : public ShellTest, public testing::WithParamInterface<LateRefreshCase>
{
protected:
    std::optional<LoginPreferences> storedSet() const { return storedSetIn(storage); }
};

TEST_P(LateRefresh, AfterSignOutStoresNothing)
{
    const LateRefreshCase& c = GetParam();
    start();
    find<QCheckBox>(QStringLiteral("rememberMe"))->setChecked(true);
    signInByHand(c.user, c.password);
    ASSERT_TRUE(waitUntil([&] { return !login().get().isEmpty() && !login().isSigningIn(); }));
    ASSERT_TRUE(storedSet());
    processEvents();

    server.hold("POST", api("public/refreshToken"));
    QCoro::Task<QString> refresh = login().refreshAndGetToken();
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(api("public/refreshToken")).isEmpty(); }));
    bool signedOut = false;
    QObject::connect(menu(), &ui::VerticalMenu::loggedOut, menu(), [&] { signedOut = true; });
    menu()->logout();
    ASSERT_TRUE(waitUntil([&] { return signedOut; }));
    EXPECT_FALSE(storedSet()) << "deleted before the sign-out reports done";

    server.releaseHeld();
    bool failed = false;
    try {
        runTask(std::move(refresh));
    } catch (const std::exception&) {
        failed = true;
    }
    EXPECT_TRUE(failed) << "the late answer is not handed out";
    processEvents(50);
    EXPECT_TRUE(login().get().isEmpty());
    EXPECT_FALSE(storedSet());

    app.reset();
    processEvents();
    ASSERT_TRUE(waitUntil([] { return detachedTasksRunning() == 0; }));
    state::Container restarted;
    {
        ui::MyApp window(restarted);
        window.show();
        ASSERT_TRUE(waitUntil([&] { return window.isReleaseCheckDone(); }));
        LoginController& again = restarted.get(loginControllerProvider);
        processEvents(200);
        ASSERT_TRUE(waitUntil([&] { return !again.isSigningIn(); }));
        ASSERT_TRUE(window.shownPage());
        EXPECT_EQ(window.shownPage()->pageId(), pages::kLoginPageId);
        EXPECT_TRUE(again.get().isEmpty());
    }
    processEvents();
    EXPECT_TRUE(waitUntil([] { return detachedTasksRunning() == 0; })); // before the container goes
}

INSTANTIATE_TEST_SUITE_P(Table, LateRefresh,
                         testing::Values(LateRefreshCase{"site_account", sample::kSiteUser, sample::kSitePassword},
                                         LateRefreshCase{"company_account", sample::kCompanyUser,
                                                         sample::kCompanyPassword}),
                         [](const auto& info) { return std::string(info.param.name); });

// The automatic sign-in of a restart whose refresh answers late, after the administrator signed in
// by hand (and out again): what was done by hand stands, the late answer opens and stores nothing,
// and the next start shows the sign-in page, or the session kept by hand when it was remembered.
struct LateAutomaticCase
{
    const char* name;
    bool rememberByHand; // the sign-in by hand asks to be remembered
    bool signOut;        // and is signed out before the late answer
    QString shownAfter;  // the page the next start shows
};

std::ostream& operator<<(std::ostream& os, const LateAutomaticCase& c)
{
    return os << c.name;
}

class LateAutomaticSignIn : public ShellTest, public testing::WithParamInterface<LateAutomaticCase>
{
protected:
    std::optional<LoginPreferences> storedSet() const { return storedSetIn(storage); }

    // Closes the window and starts the console again over the same secure store. The runs'
    // containers outlive the window, which the fixture's tear-down closes.
    LoginController& restart()
    {
        app.reset();
        processEvents();
        EXPECT_TRUE(waitUntil([] { return detachedTasksRunning() == 0; }));
        m_runs.push_back(std::make_unique<state::Container>());
        app = std::make_unique<ui::MyApp>(*m_runs.back());
        app->resize(1400, 860);
        app->show();
        return m_runs.back()->get(loginControllerProvider);
    }

private:
    std::vector<std::unique_ptr<state::Container>> m_runs;
};

TEST_P(LateAutomaticSignIn, GivesWayToWhatWasDoneByHand)
{
    const LateAutomaticCase& c = GetParam();
    start();
    find<QCheckBox>(QStringLiteral("rememberMe"))->setChecked(true);
    signInByHand(sample::kSiteUser, sample::kSitePassword);
    ASSERT_TRUE(waitUntil([&] { return login().isSiteLoggedIn() && !login().isSigningIn(); }));
    ASSERT_TRUE(storedSet());

    // The next start's refresh of the remembered set is held; meanwhile the administrator signs
    // in by hand as the company (and out again).
    const QString refreshPath = api("public/refreshToken");
    server.hold("POST", refreshPath);
    server.clearRequests();
    LoginController& second = restart();
    ASSERT_TRUE(server.waitForRequests(refreshPath));
    ASSERT_EQ(shownPageId(), pages::kLoginPageId);
    find<QCheckBox>(QStringLiteral("rememberMe"))->setChecked(c.rememberByHand);
    ASSERT_NO_FATAL_FAILURE(signInAsCompany());
    if (c.signOut) {
        bool signedOut = false;
        QObject::connect(menu(), &ui::VerticalMenu::loggedOut, menu(), [&] { signedOut = true; });
        menu()->logout();
        ASSERT_TRUE(waitUntil([&] { return signedOut; }));
    }
    const std::optional<LoginPreferences> before = storedSet();

    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return app->isReleaseCheckDone(); }));
    processEvents(100);
    ASSERT_TRUE(waitUntil([&] { return !second.isSigningIn(); }));
    EXPECT_FALSE(second.isSiteLoggedIn());
    EXPECT_EQ(second.isCompanyLoggedIn(), !c.signOut);
    EXPECT_EQ(shownPageId(), c.signOut ? pages::kLoginPageId : pages::kCompanyHomePageId);
    const std::optional<LoginPreferences> after = storedSet();
    ASSERT_EQ(after.has_value(), before.has_value());
    if (after) {
        EXPECT_EQ(after->token, before->token) << "the late answer is stored";
    }

    LoginController& again = restart();
    ASSERT_TRUE(waitUntil([&] { return app->isReleaseCheckDone(); }));
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == c.shownAfter && !again.isSigningIn(); }))
        << shownPageId().toStdString();
    EXPECT_FALSE(again.isSiteLoggedIn());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LateAutomaticSignIn,
    testing::Values(LateAutomaticCase{"signed_in_by_hand_remembered", true, false, pages::kCompanyHomePageId},
                    LateAutomaticCase{"signed_in_by_hand_not_remembered", false, false, pages::kLoginPageId},
                    LateAutomaticCase{"signed_in_then_out_by_hand", true, true, pages::kLoginPageId}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
