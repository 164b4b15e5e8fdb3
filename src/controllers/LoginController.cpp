/*
 * Runs the sign-in, the opening of company and site sessions, token refresh and sign-out. A
 * sign-in gets a token set, then openSession loads either the company tree or a site's documents,
 * fills the stores, publishes the session and shows its home page. Much of this suspends, so
 * counters for sign-outs, manual actions, session openings and site openings are copied before a
 * wait and compared after it; a difference means the result is stale. Code that resumes must also
 * check the lifetime watch before it touches members.
 */
#include "controllers/LoginController.h"

#include "constants/Api.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/DomainController.h"
#include "controllers/LoginPageController.h"
#include "controllers/LogoController.h"
#include "controllers/OptionsController.h"
#include "controllers/RefreshFlight.h"
#include "controllers/StoreWrites.h"
#include "controllers/UIController.h"
#include "controllers/UnsavedChangesController.h"
#include "controllers/company/TreeController.h"
#include "controllers/company/TreeCountsController.h"
#include "models/AccountConfig.h"
#include "models/AdminConfig.h"
#include "models/SDA.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/PreferencesUtils.h"
#include "utils/SessionSecrets.h"
#include "utils/Tasks.h"

#include <QCoroSignal>
#include <QPointer>
#include <QUrl>

namespace halix {

namespace {

const QString kAuthenticationError = QStringLiteral("notifications.error.authentication");
const QString kInvalidDomainError = QStringLiteral("notifications.error.invalid_domain");
const QString& kCompanyDomainKey = PreferenceKeys::companyDomain;

} // namespace

// Counts a running step for as long as the guard lives. In a coroutine that spans the waits too,
// so the controller may be gone when the guard ends; the watch then keeps the destructor from
// touching the count.
struct LoginController::InFlightGuard
{
    explicit InFlightGuard(LoginController& c) : controller(&c), alive(c.m_alive.watch()) { ++c.m_inFlight; }
    ~InFlightGuard()
    {
        if (!alive.expired())
            --controller->m_inFlight;
    }
    // A copy would lower the count twice for one increase.
    InFlightGuard(const InFlightGuard&) = delete;
    InFlightGuard& operator=(const InFlightGuard&) = delete;
    LoginController* controller;
    state::LifetimeGuard::Watch alive;
};

LoginController::LoginController(state::Container& container)
    : m_root(container), m_storeWrites(std::make_shared<StoreWrites>())
{}

LoginController::~LoginController()
{
    // Ended first, so that coroutines resuming later find their watches expired and leave the
    // members alone.
    m_alive.end();
    SessionSecrets::set(this, {});
}

// Rebuilds the whole list from the typed password and the tokens of the open sessions. It has to
// run after every change to any of these, or the list would miss a new token or keep one of a
// closed session.
void LoginController::publishSecrets()
{
    QStringList secrets{m_typedPassword};
    for (const AccountState& s : get())
        std::visit(
            [&](const auto& session) {
                secrets.append(session.token);
                secrets.append(session.refreshToken);
            },
            s);
    SessionSecrets::set(this, secrets);
}

QString LoginController::domain() const
{
    return m_root.get(domainControllerProvider).get();
}

void LoginController::fetchLogo(const QString& token)
{
    // The logo holder keeps its value when the fetch fails; the failure is only written.
    startDetached(m_root.get(logoControllerProvider).setCompanyLogo(token));
}

// The domain is set before any request, because later loads read it through domain(). Storing it
// is not waited for. Both callers check the domain first.
void LoginController::preLogin(const QString& newDomain)
{
    m_root.get(domainControllerProvider).set(newDomain);
    startDetached(PreferencesUtils::addPreference(kCompanyDomainKey, newDomain));
}

// Gets a token set for the typed name and password, stores it if asked, and hands it to
// openSession. Failures are shown to the user and do not reach the caller as exceptions.
QCoro::Task<> LoginController::login(QString newDomain, QString user, QString password, bool rememberMe)
{
    InFlightGuard guard(*this);
    state::LifetimeGuard::Watch alive = m_alive.watch();
    if (!isValidCompanyDomain(newDomain)) {
        Console::write(QStringLiteral("Erreur lors de login() Invalid company domain"));
        NotificationUtils::displayError(m_root, kInvalidDomainError);
        co_return;
    }
    // Makes an automatic sign-in still waiting for its answer drop it. A domain refused above does
    // not count, so it leaves the automatic one running.
    ++m_byHand;
    // The object marks this sign-in as running while someone holds it: this frame first, then
    // openSession, and for a site openSite until its loads end.
    const std::shared_ptr<const void> running = std::make_shared<int>(0);
    m_signInByHand = running;
    preLogin(newDomain);
    // Published before the request, so the password is already on the list if the failure text has
    // to be masked.
    m_typedPassword = password;
    publishSecrets();
    // The container may go during the wait; this pointer then turns null, where m_root would
    // dangle.
    const QPointer<state::Container> root = &m_root;
    // Taken before the request, so that storeTokenSet can tell whether a sign-out came in between.
    const quint64 signOuts = m_signOuts;
    std::optional<LoginPreferences> preferences;
    QString failure;
    try {
        const json::Json body = {{"username", user.toStdString()}, {"password", password.toStdString()}};
        const json::Json answer =
            co_await ApiUtils::post(newDomain, QStringLiteral("public/getToken"), ApiUtils::getAppJsonHeader(), body);
        preferences = LoginPreferences::fromTokenAnswer(answer);
        if (rememberMe && !alive.expired())
            co_await storeTokenSet(*preferences, signOuts);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what()); // the REST client masked the secrets where they stood
        // Also reached when the token set arrived but could not be stored: the sign-in then fails
        // as a whole.
        preferences.reset();
    }
    if (!preferences) {
        Console::write(QStringLiteral("Erreur lors de login() ") + failure);
        if (root)
            NotificationUtils::displayError(*root, kAuthenticationError);
        co_return;
    }
    if (alive.expired())
        co_return;
    // Not waited for, so login ends once the token set is there and the loads go on by themselves.
    startDetached(openSession(*preferences, rememberMe, running));
}

// Passes no running mark, so this opening does not count as a sign-in by hand.
QCoro::Task<> LoginController::loginWithToken(LoginPreferences preferences, bool rememberMe)
{
    co_await openSession(std::move(preferences), rememberMe, nullptr);
}

// Token type 4 opens a site; types 0 to 3 load the company tree. Arguments are taken by value
// because the coroutine can outlive its caller's variables.
QCoro::Task<> LoginController::openSession(LoginPreferences preferences, bool rememberMe,
                                           std::shared_ptr<const void> running)
{
    if (preferences.tokenType < 0 || preferences.tokenType > 4)
        throw std::runtime_error(QStringLiteral("Mauvais type de token : %1").arg(preferences.tokenType).toStdString());
    InFlightGuard guard(*this);
    state::LifetimeGuard::Watch alive = m_alive.watch();
    // Each opening takes the next number. If one takes 5 and a later one 6 while the first still
    // loads, the first finds 5 against 6 and drops its data.
    const quint64 generation = ++m_sessionGeneration;
    fetchLogo(preferences.token);

    if (preferences.tokenType == 4) {
        startDetached(openSite(preferences, preferences.isClient, rememberMe, running));
        co_return;
    }

    CompanyData data = co_await initCompanyData(preferences.token);
    if (alive.expired() || generation != m_sessionGeneration)
        co_return; // a later sign-in or a sign-out took over
    // The tree and counts go in before the session is published, so whoever reacts to the session
    // finds them in place.
    m_root.get(treeControllerProvider).setValue(std::move(data.tree));
    m_root.get(treeCountsControllerProvider).setValue(std::move(data.counts));
    auto& ui = m_root.get(uiControllerProvider);
    // Publishing the session may make an observer change the page. The page is compared before and
    // after, so that the home page does not replace what the observer chose.
    const PagePtr before = ui.get();
    updateCompanyLoggedIn(CompanyLoggedInState{preferences.tokenType, preferences.token, preferences.refreshToken,
                                               preferences.isClient, rememberMe});
    if (ui.get() == before) // a session opening already showed it
        ui.set(pages::companyHomePage());
}

QCoro::Task<> LoginController::openSite(LoginPreferences preferences, bool isClient, bool rememberMe,
                                        std::shared_ptr<const void> running)
{
    Q_UNUSED(running); // held by the frame until the loads end
    co_await initPbxConfigAndParams(preferences.token, preferences.refreshToken, isClient, rememberMe);
}

// Returns the tree and counts together and sets nothing itself: the caller first checks that the
// session is still wanted. An answer in which either part is missing or is not an object throws,
// so half an answer is not used.
QCoro::Task<LoginController::CompanyData> LoginController::initCompanyData(QString token)
{
    const auto read = [](const json::Json& answer) {
        auto tree = answer.find("tree");
        auto counts = answer.find("counts");
        if (tree == answer.end() || !tree->is_object())
            throw json::ReadError(QStringLiteral("tree"), QStringLiteral("expected an object"));
        if (counts == answer.end() || !counts->is_object())
            throw json::ReadError(QStringLiteral("counts"), QStringLiteral("expected an object"));
        return CompanyData{TreeChild::fromJson(*tree), TreeCounts::fromJson(*counts)};
    };
    auto loading = ApiUtils::getRecords(domain(), QStringLiteral("admin/getTreeWithCount"),
                                        GetOptions(ApiUtils::getAuthorizationHeader(token)), read);
    co_return co_await std::move(loading);
}

// Loads the site's document as a shared constant object, which can be passed on without copying. A
// failure is shown to the user here and then thrown as ApiError, so the caller must not report it
// again.
QCoro::Task<std::shared_ptr<const models::AccountConfig>> LoginController::initPbxConfig(QString token)
{
    const QPointer<state::Container> root = &m_root;
    QString failure;
    try {
        // The document runs to megabytes: it is received, read into records and let go of off the
        // interface thread.
        const GetOptions options = GetOptions(ApiUtils::getAuthorizationHeader(token)).withAnswerReadOffThread();
        const auto read = [](const json::Json& tree) {
            return std::make_shared<const models::AccountConfig>(json::read<models::AccountConfig>(tree));
        };
        auto loading = ApiUtils::getRecords(domain(), QStringLiteral("pbx/getPbxConfig/0"), options, read);
        co_return co_await std::move(loading);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    Console::write(QStringLiteral("Erreur lors de initPbxConfig() ") + failure);
    if (root)
        NotificationUtils::displayError(*root, kAuthenticationError);
    throw ApiError(failure);
}

QCoro::Task<models::AdminConfig> LoginController::initPbxParams(QString token)
{
    // Read once, so both requests go to the same domain even if it changes during the first wait.
    const QString site = domain();
    const ApiResponse params =
        co_await ApiUtils::get(site, QStringLiteral("pbx/getPbxParams"), ApiUtils::getAuthorizationHeader(token));
    models::AdminConfig config = json::read<models::AdminConfig>(params.json());
    const auto readNumbers = [](const json::Json& answer) { return json::read<models::SDAList>(answer).numbers; };
    auto numbers = ApiUtils::getRecords(site, QStringLiteral("pbx/getPbxSdas"),
                                        GetOptions(ApiUtils::getAuthorizationHeader(token)), readNumbers);
    // The parameters and the numbers come from two requests made one after the other; if either
    // fails, the exception leaves and no partial result is returned.
    config.allSda = co_await std::move(numbers);
    co_return config;
}

// Loads a site's document and parameters and opens its session only if both arrive and nothing
// newer has started. Returns true only when the session was opened.
QCoro::Task<bool> LoginController::initPbxConfigAndParams(QString token, QString refreshToken, bool isClient,
                                                          bool rememberMe)
{
    InFlightGuard guard(*this);
    state::LifetimeGuard::Watch alive = m_alive.watch();
    // The session number is only noted, while the site number is advanced: this load outdates
    // earlier site loads but not the company session.
    const quint64 sessionGeneration = m_sessionGeneration;
    const quint64 siteGeneration = ++m_siteGeneration;

    // Both requests are in flight together.
    auto configLoad = initPbxConfig(token);
    // QCoro tasks start when they are called, not when they are awaited, so this request does not
    // wait for the first.
    auto paramsLoad = initPbxParams(token);
    std::shared_ptr<const models::AccountConfig> document;
    std::optional<models::AdminConfig> params;
    bool configFailed = false;
    bool paramsFailed = false;
    try {
        document = co_await std::move(configLoad);
    } catch (const std::exception&) {
        configFailed = true; // reported by initPbxConfig
    }
    // Awaited even if the document failed, so the outcome of both loads is known before anything
    // is decided.
    try {
        params = co_await std::move(paramsLoad);
    } catch (const ApiError&) {
        paramsFailed = true; // written by the REST client
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("Erreur lors de initPbxParams() ") + QString::fromUtf8(e.what()));
        paramsFailed = true;
    }
    if (alive.expired())
        co_return false;
    // Superseded: a later opening or a sign-out sets what it loads.
    const bool superseded = sessionGeneration != m_sessionGeneration || siteGeneration != m_siteGeneration;
    if (paramsFailed && !configFailed && !superseded) {
        // The user learns that the site did not open, once, whichever load failed.
        NotificationUtils::displayError(m_root, kAuthenticationError);
    }
    // All or nothing: with one part missing the stores keep what they had.
    if (configFailed || paramsFailed || superseded)
        co_return false;

    // The options must be read before the next line moves the parameters away. The three stores
    // are filled before the session is published, so its observers do not meet the previous site's
    // data.
    m_root.get(optionsControllerProvider).setOptions(params->options);
    m_root.get(adminConfigControllerProvider).setValue(std::move(*params));
    m_root.get(accountConfigControllerProvider).load(std::move(document));
    auto& ui = m_root.get(uiControllerProvider);
    const PagePtr before = ui.get();
    updateSiteLoggedIn(SiteLoggedInState{token, refreshToken, isClient, rememberMe});
    if (ui.get() == before) // a session opening already showed it
        ui.set(pages::siteHomePage());
    co_return true;
}

// Trades an old token pair for a new one without touching the open sessions. The callers here pass
// false for rememberMe and store the set themselves, after checking that the answer is still
// wanted.
QCoro::Task<LoginPreferences> LoginController::getRefreshToken(QString site, QString token, QString refreshToken,
                                                               bool rememberMe)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    const quint64 signOuts = m_signOuts;
    const json::Json body = {
        {"duration", 60}, {"refresh_token", refreshToken.toStdString()}, {"token", token.toStdString()}};
    const json::Json answer =
        co_await ApiUtils::post(site, QStringLiteral("public/refreshToken"), ApiUtils::getAppJsonHeader(), body);
    LoginPreferences preferences = LoginPreferences::fromTokenAnswer(answer);
    if (rememberMe && !alive.expired())
        co_await storeTokenSet(preferences, signOuts);
    co_return preferences;
}

// Writes the token set for the next start unless a sign-out came after signOuts was read. The
// write is counted, so that logout can wait for it before deleting the set.
QCoro::Task<> LoginController::storeTokenSet(LoginPreferences preferences, quint64 signOuts)
{
    if (signOuts != m_signOuts)
        co_return; // signed out since the answer was asked for
    const QPointer<state::Container> root = &m_root;
    // Shared: the write goes on to its end even when this controller goes first.
    const std::shared_ptr<StoreWrites> writes = m_storeWrites;
    writes->started();
    try {
        // The count must fall on failure too, or a logout would wait for this write without end.
        co_await PreferencesUtils::addSecuredPreference(root, QString::fromStdString(preferences.toJson().dump()));
    } catch (...) {
        writes->ended();
        throw;
    }
    writes->ended();
}

// Refreshes the site session if one is open, otherwise the company session. Without a session it
// throws.
QCoro::Task<QString> LoginController::refreshAndGetToken()
{
    if (auto site = siteState())
        co_return co_await refreshSession(Kind::site, site->token);
    if (auto company = companyState())
        co_return co_await refreshSession(Kind::company, company->token);
    throw ApiError(QStringLiteral("refreshAndGetToken error - Wrong AccountState"));
}

// Finds a valid token for a call that was made with the given one. A current token is refreshed;
// one already replaced yields its successor without a new refresh of its own; an unknown one
// yields nothing.
QCoro::Task<std::optional<QString>> LoginController::refreshSessionHolding(QString token)
{
    static constexpr Kind kKinds[] = {Kind::site, Kind::company}; // the site session first
    for (const Kind kind : kKinds) {
        if (currentToken(kind) == token)
            co_return co_await refreshSession(kind, token);
    }
    for (const Kind kind : kKinds) {
        if (m_replacedTokens[static_cast<int>(kind)].contains(token))
            co_return co_await tokenReplacing(kind, token);
    }
    co_return std::nullopt;
}

// Waits out any refresh under way before it answers. Suppose A was replaced by B and B is now
// being exchanged for C: a call still holding A waits and gets C.
QCoro::Task<std::optional<QString>> LoginController::tokenReplacing(Kind kind, QString replaced)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    const int index = static_cast<int>(kind);
    // After a wait everything is looked up again, because the session may have closed or its token
    // may have changed once more.
    for (;;) {
        const std::optional<QString> current = currentToken(kind);
        if (!current || !m_replacedTokens[index].contains(replaced))
            co_return std::nullopt; // the session closed, or another took its place
        // A refresh under way retires the current token: the call is repeated with the one it
        // brings, and shares its failure.
        const std::shared_ptr<RefreshFlight> flight = m_flights[index];
        if (!flight || flight->done || flight->oldToken != *current)
            co_return *current;
        co_await qCoro(flight.get(), &RefreshFlight::finished);
        if (flight->error)
            std::rethrow_exception(flight->error);
        if (alive.expired())
            co_return std::nullopt;
    }
}

// Calls that hold the same token share one request. A flight that ended well keeps giving its new
// token to late callers, while a failed one is replaced, so the next call tries again.
QCoro::Task<QString> LoginController::refreshSession(Kind kind, QString token)
{
    // This reference into the controller is used only before the wait; after it the local pointer
    // serves, since the controller may be gone.
    std::shared_ptr<RefreshFlight>& slot = m_flights[static_cast<int>(kind)];
    std::shared_ptr<RefreshFlight> flight = slot;
    if (!flight || flight->oldToken != token || (flight->done && flight->error)) {
        flight = std::make_shared<RefreshFlight>(token);
        // The slot is filled before the refresh starts, because the task runs at once and a call
        // made meanwhile must find this flight.
        slot = flight;
        startDetached(runRefresh(flight, kind));
    }
    // A refresh can end before it first suspends. Waiting for its signal then would last forever,
    // as the signal has already passed.
    if (!flight->done)
        co_await qCoro(flight.get(), &RefreshFlight::finished);
    if (flight->error)
        std::rethrow_exception(flight->error);
    co_return QString(*flight->newToken); // a copy: co_return moves from an lvalue
}

// Performs the one request of a flight and leaves the new token or the exception in it. Nothing is
// thrown to the starter, which does not wait; the waiting calls read the outcome from the flight.
QCoro::Task<> LoginController::runRefresh(std::shared_ptr<RefreshFlight> flight, Kind kind)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    try {
        const auto site = siteState();
        const auto company = companyState();
        QString refreshToken;
        if (kind == Kind::site && site)
            refreshToken = site->refreshToken;
        else if (kind == Kind::company && company)
            refreshToken = company->refreshToken;
        const quint64 signOuts = m_signOuts;
        const LoginPreferences renewed = co_await getRefreshToken(domain(), flight->oldToken, refreshToken, false);
        // The answer counts only for the session refreshed, if it is still open: after a
        // sign-out or a new sign-in it is dropped, and after a sign-out nothing is stored.
        bool remember = false;
        bool current = false;
        if (!alive.expired()) {
            if (kind == Kind::site) {
                if (auto now = siteState(); now && now->token == flight->oldToken) {
                    current = true;
                    remember = now->rememberMe;
                    // Uses putSession and not updateSiteLoggedIn, which would forget the replaced
                    // tokens that calls still on their way are looked up by.
                    putSession(now->copyWith(renewed.token, renewed.refreshToken));
                }
            } else if (auto now = companyState(); now && now->token == flight->oldToken) {
                current = true;
                remember = now->rememberMe;
                putSession(now->copyWith(renewed.token, renewed.refreshToken));
            }
        }
        // Also taken when the controller is gone, so the lines below can use its members.
        if (!current)
            throw ApiError(QStringLiteral("refreshAndGetToken error - Wrong AccountState"));
        QStringList& replaced = m_replacedTokens[static_cast<int>(kind)];
        replaced.append(flight->oldToken);
        // One token is added at a time, so removing one keeps the limit. The oldest goes, and a
        // call still holding it is then treated as unknown.
        if (replaced.size() > kReplacedTokensKept)
            replaced.removeFirst();
        if (remember)
            co_await storeTokenSet(renewed, signOuts);
        flight->newToken = renewed.token;
    } catch (...) {
        flight->error = std::current_exception();
    }
    // Reached after success and failure alike, so that waiting calls are released in both cases.
    flight->finish();
}

// Asks for a site's token on behalf of the company session. On failure the user is told here and
// nothing is returned, so the caller can simply stop.
QCoro::Task<std::optional<LoginPreferences>> LoginController::createPbxToken(QString companyToken, QString siteId)
{
    const QPointer<state::Container> root = &m_root;
    QString failure;
    try {
        // Encoding keeps the identifier within one path segment: a/b is sent as a%2Fb.
        const QString path =
            QStringLiteral("admin/createPbxToken/") + QString::fromLatin1(QUrl::toPercentEncoding(siteId));
        const json::Json answer =
            co_await ApiUtils::post(domain(), path, ApiUtils::getAuthorizationHeader(companyToken));
        LoginPreferences preferences = LoginPreferences::fromTokenAnswer(answer);
        preferences.isClient = false;
        co_return preferences;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    Console::write(QStringLiteral("Erreur lors de getPbxToken() ") + failure);
    if (root)
        NotificationUtils::displayError(*root, kAuthenticationError);
    co_return std::nullopt;
}

// Opens a site from the company session, which stays open beside it. With a site already open, the
// user may keep it by declining to leave.
QCoro::Task<> LoginController::pickSiteAndInitPbx(QString companyToken, QString siteId)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    if (isSiteLoggedIn()) {
        // Opening another site drops the open one's document: its unsaved edits are asked about.
        const bool proceed = co_await m_root.get(unsavedChangesControllerProvider).confirmLeave();
        if (!proceed || alive.expired())
            co_return;
    }
    InFlightGuard guard(*this);
    // Read after the question, so that sessions opened or closed while it was shown do not make
    // this pick look outdated.
    const quint64 generation = m_sessionGeneration;
    // The site picked last is the one that opens, whichever token answer comes back last: a
    // later pick drops this one's token, and this pick drops the loads of any earlier one.
    const quint64 pick = ++m_siteGeneration;
    const std::optional<LoginPreferences> site = co_await createPbxToken(companyToken, siteId);
    if (!site || alive.expired() || generation != m_sessionGeneration || pick != m_siteGeneration)
        co_return;
    fetchLogo(site->token);
    // The session is opened without remembering, so its later refreshes do not overwrite the
    // stored set with a site's tokens.
    startDetached(openSite(*site, false, false, nullptr));
}

// A missing, empty or invalid domain all come back as nothing; only the invalid one is written to
// the console. An exception from the read goes to the caller.
QCoro::Task<std::optional<QString>> LoginController::readStoredCompanyDomain()
{
    const std::optional<QString> stored = co_await PreferencesUtils::getPreference(kCompanyDomainKey);
    if (!stored || stored->isEmpty())
        co_return std::nullopt;
    if (!isValidCompanyDomain(*stored)) {
        Console::write(QStringLiteral("Invalid stored company domain ignored"));
        co_return std::nullopt;
    }
    co_return stored;
}

// Exchanges the stored token pair for a new one and opens a session with it. True means that the
// opening has started, not that its data has loaded.
QCoro::Task<bool> LoginController::autoLogin(QString storedDomain, LoginPreferences stored)
{
    if (!isValidCompanyDomain(storedDomain)) {
        Console::write(QStringLiteral("Invalid stored company domain ignored"));
        co_return false;
    }
    InFlightGuard guard(*this);
    state::LifetimeGuard::Watch alive = m_alive.watch();
    preLogin(storedDomain);
    const quint64 byHand = m_byHand;
    const quint64 signOuts = m_signOuts;
    // The sign-in page stays usable meanwhile: what the administrator does by hand before the
    // answer (or its storing) ends wins, and the answer is dropped unstored.
    const auto overtaken = [&] { return alive.expired() || byHand != m_byHand; };
    std::optional<LoginPreferences> renewed;
    try {
        renewed = co_await getRefreshToken(storedDomain, stored.token, stored.refreshToken, false);
        if (overtaken())
            co_return false;
        // Storing suspends as well, which is why the same check stands before and after it.
        co_await storeTokenSet(*renewed, signOuts);
    } catch (const std::exception&) {
        co_return false; // quietly: the sign-in page stays and the stored set is kept
    }
    if (overtaken())
        co_return false;
    startDetached(loginWithToken(*renewed, true));
    co_return true;
}

// Signs in from what an earlier run stored, in two steps: the domain, then the token set. The
// domain stays filled in on the form even if the second step finds nothing usable.
QCoro::Task<bool> LoginController::autoLoginFromStorage()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    const std::optional<QString> storedDomain = co_await readStoredCompanyDomain();
    if (!storedDomain || alive.expired())
        co_return false;
    // Typed input is never lost: the stored domain fills the field only while it is empty.
    auto& form = m_root.get(loginPageControllerProvider);
    if (!form.get().domain || form.get().domain->isEmpty()) {
        LoginData data = form.get();
        data.domain = *storedDomain;
        form.set(data);
    }
    std::optional<QString> storedSet;
    try {
        storedSet = co_await PreferencesUtils::getSecuredPreference();
    } catch (const std::exception&) {
        co_return false;
    }
    if (!storedSet || alive.expired())
        co_return false;
    LoginPreferences stored;
    try {
        stored = LoginPreferences::fromJson(json::parse(storedSet->toUtf8()));
    } catch (const std::exception&) {
        co_return false; // a stored set that does not read ends the step quietly
    }
    co_return co_await autoLogin(*storedDomain, stored);
}

// With both a site and a company session open, closes the site and keeps the company; otherwise it
// closes whatever is open. The stored token set is deleted in both cases.
QCoro::Task<> LoginController::logout()
{
    // Both counters move before the first wait: one stops pending token sets from being stored,
    // the other makes an automatic sign-in drop its answer.
    ++m_signOuts;
    ++m_byHand;
    auto& form = m_root.get(loginPageControllerProvider);
    LoginData cleared = form.get();
    cleared.password.reset();
    form.set(cleared);
    if (isSiteLoggedIn() && isCompanyLoggedIn()) {
        siteLogout();
    } else {
        // Outdates company and site loads still under way, so their late answers do not reopen a
        // session.
        ++m_sessionGeneration;
        ++m_siteGeneration;
        m_typedPassword.clear();
        forgetReplacedTokens(Kind::company);
        forgetReplacedTokens(Kind::site);
        set(AccountStates{});
        publishSecrets();
    }
    // A write of the set that started before is let end first, so that the deletion comes last.
    const std::shared_ptr<StoreWrites> writes = m_storeWrites;
    // Checked again after each wait, since another write may have started in the meantime.
    while (writes->running() > 0)
        co_await qCoro(writes.get(), &StoreWrites::idle);
    co_await PreferencesUtils::deleteSecuredPreference();
}

// Removes the site session only. The advanced number drops site loads and picks under way, and the
// list of secrets is rebuilt without the site's tokens.
void LoginController::siteLogout()
{
    ++m_siteGeneration;
    forgetReplacedTokens(Kind::site);
    AccountStates states = get();
    states.removeIf([](const AccountState& s) { return std::holds_alternative<SiteLoggedInState>(s); });
    set(std::move(states));
    publishSecrets();
}

bool LoginController::isSiteLoggedIn() const
{
    return siteState().has_value();
}

bool LoginController::isCompanyLoggedIn() const
{
    return companyState().has_value();
}

// Returns a copy, which stays usable after the session list changes but does not follow a later
// refresh.
std::optional<SiteLoggedInState> LoginController::siteState() const
{
    for (const AccountState& s : get())
        if (auto site = std::get_if<SiteLoggedInState>(&s))
            return *site;
    return std::nullopt;
}

std::optional<CompanyLoggedInState> LoginController::companyState() const
{
    for (const AccountState& s : get())
        if (auto company = std::get_if<CompanyLoggedInState>(&s))
            return *company;
    return std::nullopt;
}

std::optional<QString> LoginController::currentToken(Kind kind) const
{
    if (kind == Kind::site) {
        if (auto site = siteState())
            return site->token;
    } else if (auto company = companyState()) {
        return company->token;
    }
    return std::nullopt;
}

// For a newly opened session, not a refreshed one. Tokens replaced in the previous session are
// forgotten first, so that a late call from it is not given the new session's token.
void LoginController::updateSiteLoggedIn(const SiteLoggedInState& state)
{
    forgetReplacedTokens(Kind::site);
    putSession(state);
}

void LoginController::updateCompanyLoggedIn(const CompanyLoggedInState& state)
{
    forgetReplacedTokens(Kind::company);
    putSession(state);
}

// Replaces the session of the same kind and leaves the other alone, so at most one of each is
// kept. The variant's index serves as the kind. The change is made on a copy and set once, so
// observers do not see a moment without the session.
void LoginController::putSession(AccountState session)
{
    AccountStates states = get();
    const std::size_t kind = session.index();
    states.removeIf([kind](const AccountState& s) { return s.index() == kind; });
    states.append(std::move(session));
    set(std::move(states));
    publishSecrets();
}

// Reduces the session list to two flags, company and site. A token refresh replaces a session with
// one of the same kind and so leaves both flags as they were.
SessionKindsHolder::SessionKindsHolder(LoginController& login)
    : DerivedHolder(login, [](const AccountStates& states) {
          SessionKinds kinds;
          for (const AccountState& s : states) {
              kinds.company |= std::holds_alternative<CompanyLoggedInState>(s);
              kinds.site |= std::holds_alternative<SiteLoggedInState>(s);
          }
          return kinds;
      })
{}

} // namespace halix
