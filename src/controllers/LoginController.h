#pragma once

#include "models/AccountConfig.h"
#include "models/AccountState.h"
#include "models/AdminConfig.h"
#include "models/LoginPreferences.h"
#include "models/tree/TreeChild.h"
#include "models/tree/TreeCounts.h"
#include "state/Container.h"
#include "state/Holder.h"
#include "state/LifetimeGuard.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace halix {

class RefreshFlight;
class StoreWrites;

// The session store: the list of signed-in accounts (at most one company session and one
// site session), sign-in, token refresh, site opening and sign-out.
//
// Overlapping sign-ins and site openings each carry a generation: the loaded document,
// PBX parameters, options, tree and session are set together once every load of that
// opening succeeded, and an opening superseded by a later one (or by a sign-out) sets
// nothing.
class LoginController : public state::Holder<AccountStates>
{
public:
    explicit LoginController(state::Container& container);
    ~LoginController() override;

    // Signs in; reports its own failures (console line and notification). Opening the
    // session runs on without being waited for (see isSigningIn()).
    QCoro::Task<> login(QString domain, QString user, QString password, bool rememberMe);
    // Opens the session a token set calls for. Throws for a token type outside 0 to 4.
    QCoro::Task<> loginWithToken(LoginPreferences preferences, bool rememberMe);
    // Sets the domain holder and stores the preference "companyDomain".
    void preLogin(const QString& domain);

    QCoro::Task<LoginPreferences> getRefreshToken(QString domain, QString token, QString refreshToken,
                                                  bool rememberMe = false);
    // Refreshes the active session (the site one when open) and gives its new token.
    QCoro::Task<QString> refreshAndGetToken();
    // The token to repeat a call refused with `token`. For a session's current token: that
    // session refreshed (sharing a refresh in flight for it) and its new token. For a token that
    // a refresh of a session replaced since: that session's current token, with no refresh of
    // its own, once a refresh of it under way ended. Nothing for a token no open session held.
    QCoro::Task<std::optional<QString>> refreshSessionHolding(QString token);

    // A company administrator opens one of the company's sites beside the company session.
    QCoro::Task<> pickSiteAndInitPbx(QString companyToken, QString siteId);
    // The site's token set, or nothing after reporting the failure.
    QCoro::Task<std::optional<LoginPreferences>> createPbxToken(QString companyToken, QString siteId);

    // The site loads. Each returns what it read; the caller sets it.
    QCoro::Task<std::shared_ptr<const models::AccountConfig>> initPbxConfig(QString token);
    QCoro::Task<models::AdminConfig> initPbxParams(QString token);
    // Runs both loads together and opens the site session when both succeeded and no later
    // opening superseded this one. Returns whether the session was opened. `rememberMe`: the
    // session's refreshed tokens are stored again.
    QCoro::Task<bool> initPbxConfigAndParams(QString token, QString refreshToken, bool isClient,
                                             bool rememberMe = false);

    struct CompanyData
    {
        TreeChild tree;
        TreeCounts counts;
    };
    QCoro::Task<CompanyData> initCompanyData(QString token);

    // The automatic sign-in with a stored domain and token set: refresh (written back to
    // storage), then open the session. Failures end it quietly; returns whether the
    // refresh succeeded and the session opening started. A sign-in or sign-out by hand
    // while it waits wins: the late answer is dropped and nothing is stored.
    QCoro::Task<bool> autoLogin(QString domain, LoginPreferences stored);
    // The same with the domain and token set read from secure storage.
    QCoro::Task<bool> autoLoginFromStorage();
    // The stored "companyDomain" when it is a valid host name.
    static QCoro::Task<std::optional<QString>> readStoredCompanyDomain();

    // Ends the session at once and clears the sign-in form's password; completes once the
    // stored token set is deleted (after any storing still under way). A refresh answer
    // arriving after it stores and sets nothing.
    QCoro::Task<> logout();
    void siteLogout();

    bool isSiteLoggedIn() const;
    bool isCompanyLoggedIn() const;
    std::optional<SiteLoggedInState> siteState() const;
    std::optional<CompanyLoggedInState> companyState() const;
    void updateSiteLoggedIn(const SiteLoggedInState& state);
    void updateCompanyLoggedIn(const CompanyLoggedInState& state);

    // True while a sign-in or site opening is loading.
    bool isSigningIn() const { return m_inFlight > 0; }
    // True from a sign-in by hand's request until its session opened or it failed.
    bool isSigningInByHand() const { return !m_signInByHand.expired(); }

private:
    enum class Kind { company = 0, site = 1 };
    struct InFlightGuard;

    // How many of the tokens each session's refreshes replaced are kept (the newest): a call
    // still in flight across more refreshes than that fails as it was refused.
    static constexpr qsizetype kReplacedTokensKept = 16;

    QCoro::Task<QString> refreshSession(Kind kind, QString token);
    QCoro::Task<> runRefresh(std::shared_ptr<RefreshFlight> flight, Kind kind);
    // The current token of the session of `kind`, for a call refused with `replaced`, a token a
    // refresh of that session replaced; see refreshSessionHolding.
    QCoro::Task<std::optional<QString>> tokenReplacing(Kind kind, QString replaced);
    std::optional<QString> currentToken(Kind kind) const;
    // Puts the session in the list in place of the one of its kind (a refreshed copy, or a new
    // session through updateSiteLoggedIn and updateCompanyLoggedIn).
    void putSession(AccountState session);
    void forgetReplacedTokens(Kind kind) { m_replacedTokens[static_cast<int>(kind)].clear(); }
    // loginWithToken; `running` is held until the session opened or the opening failed.
    QCoro::Task<> openSession(LoginPreferences preferences, bool rememberMe, std::shared_ptr<const void> running);
    QCoro::Task<> openSite(LoginPreferences preferences, bool isClient, bool rememberMe,
                           std::shared_ptr<const void> running);
    // Stores the token set unless a sign-out came since `signOuts` was read.
    QCoro::Task<> storeTokenSet(LoginPreferences preferences, quint64 signOuts);
    void fetchLogo(const QString& token);
    // Hands the sessions' tokens and the typed password to the console's mask.
    void publishSecrets();
    QString domain() const;

    state::Container& m_root;
    std::shared_ptr<RefreshFlight> m_flights[2];
    // Per kind of session, the tokens its refreshes replaced, oldest first; forgotten when the
    // session closes or another takes its place.
    QStringList m_replacedTokens[2];
    quint64 m_sessionGeneration = 0;
    quint64 m_siteGeneration = 0;
    int m_inFlight = 0;
    quint64 m_signOuts = 0;
    // Sign-ins and sign-outs by hand, which an automatic sign-in still waiting gives way to.
    quint64 m_byHand = 0;
    std::weak_ptr<const void> m_signInByHand;
    QString m_typedPassword;
    std::shared_ptr<StoreWrites> m_storeWrites;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<LoginController> loginControllerProvider{
    .name = "loginController",
    .create = [](state::Container& c) { return std::make_unique<LoginController>(c); },
    .keepAlive = true};

// Which kinds of session are open; changes only when a session opens or closes, not when
// its tokens are refreshed.
struct SessionKinds
{
    bool company = false;
    bool site = false;
    bool operator==(const SessionKinds&) const = default;
};

class SessionKindsHolder : public state::DerivedHolder<LoginController, SessionKinds>
{
public:
    explicit SessionKindsHolder(LoginController& login);
};

inline const state::Provider<SessionKindsHolder> sessionKindsProvider{
    .name = "sessionKinds",
    .create = [](state::Container& c) { return std::make_unique<SessionKindsHolder>(c.get(loginControllerProvider)); },
    .keepAlive = true};

} // namespace halix
