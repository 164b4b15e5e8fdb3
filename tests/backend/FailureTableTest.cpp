// Every failure of the REST client, the sign-in and the save, as one table: what the call
// reports, the console lines, the notification, and the state left behind.
#include "BackendFixture.h"
#include "RawAnswerServer.h"
#include "support/NestedArrays.h"

#include "controllers/AccountConfigController.h"
#include "controllers/SessionApi.h"
#include "controllers/company/TreeController.h"
#include "utils/ApiUtils.h"

using namespace halix;
using namespace halix::test;

namespace {

// What a row's functions work on. The references point at objects of the running test, so an Env
// is good for that one test body only; TEST_P builds a new one for each row.
struct Env
{
    FakeOperator& server;
    state::Container& container;
    LoginController& login;
    QString domain;
    QHash<QString, QString>& stored; // the secure store
    // Carries a result from act to check, since act returns a task without a value. Only
    // save_result_other_than_200_is_feedback fills it.
    std::optional<SaveFeedback> feedback;
    // A shared_ptr<void> still runs the deleter of the type it was made with, so a ScopedEnv, a
    // RawAnswerServer and a QUrl can share one list. The way back is static_pointer_cast, which
    // checks nothing: rows rely on position, the QUrl pushed last for back(), the server of the
    // redirect row pushed first for front(). Keep those positions when adding an entry.
    std::vector<std::shared_ptr<void>> kept{}; // settings and servers that live for the row
};

// A GET of `path` decoded as bytes.
QCoro::Task<> download(Env& e, QString path, Headers headers = {}, qint64 maxBytes = kMaxJsonAnswerBytes)
{
    // The answer is dropped, as rows only look at how the call ends. `path` and `headers` are
    // taken by value because a coroutine keeps copies of such parameters in its frame, while `e`
    // stays a reference to the Env that the test body holds until the call is over.
    co_await ApiUtils::get(
        e.domain, path, GetOptions(std::move(headers)).withResponseType(APIResponseType::bytes).withMaxBytes(maxBytes));
}

// An ASSERT that fails here leaves only this function, not the row's arrange step or the test. The
// test body therefore asks HasFatalFailure() after arrange and stops there.
void signInSite(Env& env)
{
    runTask(env.login.login(env.domain, sample::kSiteUser, sample::kSitePassword, false));
    // Both conditions are needed: with a sign-in still under way, its late requests could be
    // recorded after the test body has cleared the list, and be counted as the row's own.
    ASSERT_TRUE(waitFor([&] { return env.login.isSiteLoggedIn() && !env.login.isSigningIn(); }, "the site signed in"));
}

// For rows that need the company's token, such as site_token_refused, which goes on from there to
// a site.
void signInCompany(Env& env)
{
    runTask(env.login.login(env.domain, sample::kCompanyUser, sample::kCompanyPassword, false));
    ASSERT_TRUE(
        waitFor([&] { return env.login.isCompanyLoggedIn() && !env.login.isSigningIn(); }, "the company signed in"));
}

// With `firstTry` true a 401 ends in need_token_refresh, and with false in the plain "Error 401 -
// denied"; the first two rows of the table pin both.
QCoro::Task<> getParams(Env& env, bool firstTry, Headers headers = {})
{
    co_await ApiUtils::get(env.domain, QStringLiteral("pbx/getPbxParams"),
                           GetOptions(std::move(headers)).withFirstTry(firstTry));
}

// A call through the refresh wrapper that repeats its request as a first try.
QCoro::Task<> paramsWithRefresh(Env& env, Headers headers)
{
    // The third argument is ignored and no GetOptions are built, so each request made through this
    // lambda is a first try and a 401 reads need_token_refresh, which is what the wrapper rows
    // expect.
    auto call = [](QString domain, Headers h, bool) {
        return ApiUtils::get(domain, QStringLiteral("pbx/getPbxParams"), h);
    };
    // Awaiting here, rather than returning the task, keeps `call` and `headers` alive in this
    // coroutine's frame until the wrapper has finished with them.
    co_await SessionApi::callWithRefresh(env.container, call, headers);
}

// The refusal of a text whose tree passes 16 times its size in memory.
QString tooLargeToHold(qint64 textBytes)
{
    // For a text of 1000 bytes the message names 16000 bytes. The product is computed in 64 bits.
    return QStringLiteral("the document takes more than %1 bytes to hold, 16 times its size").arg(16 * textBytes);
}

// Rows are written as brace lists without field names, so the order of the fields is the order of
// the values in the table: a field added in the middle shifts every row. `arrange` and `check` may
// be null and are tested before use; `act` is called without a test and must be set.
struct Row
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Runs before the requests and notifications are cleared and before the console is captured,
    // so what it causes is not counted against the row. Null when the fixture's state needs no
    // change.
    std::function<void(Env&)> arrange;
    // Some of these lambdas return a helper's task, others are coroutines themselves. The latter
    // capture nothing, and must not: a coroutine reaches captures through the lambda object
    // instead of copying them into its frame.
    std::function<QCoro::Task<>(Env&)> act;
    QString failure;      // the call's failure text; empty: the call itself does not fail
    bool failureIsPrefix; // the rest is the client library's own wording
    // Lines that are written but not listed do not fail the row, so an empty list says nothing
    // about the console.
    QStringList console;  // lines that must have been written (each a prefix of one line)
    // Compared with the whole list of shown keys, so a second notification fails the row, even one
    // with the same key.
    QString notification; // the one notification shown; empty: none
    // Runs last, once pending sign-ins and events are through.
    std::function<void(Env&, const ConsoleCapture&)> check;
};

// GoogleTest prints a parameter with this operator and would otherwise dump the bytes of the Row.
// It has to stay in the namespace of Row to be found.
std::ostream& operator<<(std::ostream& os, const Row& row)
{
    return os << row.name;
}

// Has the signature of Row::check, so a row can name it directly, as external_numbers_load_fails
// does, or call it from a longer check.
void noSession(Env& env, const ConsoleCapture&)
{
    EXPECT_TRUE(env.login.get().isEmpty());
}

// Idle timeouts set by rows, grown by the build's slowdown: a short one that a stalled body meets,
// and a long one that a peer slowed down by the sanitizers does not meet before the row's check.
constexpr int kShortIdleMs = 300 * kSlowdown;
constexpr int kLongIdleMs = 5000 * kSlowdown;

// Both the failure text and a console line in the first row. It is defined ahead of the table's
// instantiation in the same file, so it is initialised before any row copies it.
const QString kNeedRefresh = QStringLiteral("APIUtils (pbx/getPbxParams): need_token_refresh");

const std::vector<Row>& rows()
{
    // Built once, on the first call, and handed out by reference afterwards.
    static const std::vector<Row> table{
        // ---- the REST client
        {"status_401_at_first_try",
         [](Env& e) { e.server.respond("GET", api("pbx/getPbxParams"), FakeResponse::text(401, "denied")); },
         [](Env& e) { return getParams(e, true); },
         kNeedRefresh,
         false,
         {"error 401 - denied", kNeedRefresh},
         {},
         nullptr},
        {"status_401_not_first_try",
         [](Env& e) { e.server.respond("GET", api("pbx/getPbxParams"), FakeResponse::text(401, "denied")); },
         [](Env& e) { return getParams(e, false); },
         "APIUtils (pbx/getPbxParams): Error 401 - denied",
         false,
         {"Error 401 - denied"},
         {},
         nullptr},
        {"status_400",
         [](Env& e) { e.server.respond("GET", api("pbx/getPbxParams"), FakeResponse::text(400, "bad")); },
         [](Env& e) { return getParams(e, true); },
         "APIUtils (pbx/getPbxParams): Error 400 - bad",
         false,
         {"Error 400 - bad", "APIUtils (pbx/getPbxParams): Error 400"},
         {},
         nullptr},
        {"status_500_on_post",
         [](Env& e) { e.server.respond("POST", api("custom/thing"), FakeResponse::text(500, "boom")); },
         [](Env& e) -> QCoro::Task<> {
             co_await ApiUtils::post(e.domain, "custom/thing", Headers(), json::Json::object());
         },
         "APIUtils (custom/thing): Error 500 - boom",
         false,
         {"Error 500 - boom"},
         {},
         nullptr},
        {"unknown_method",
         nullptr,
         [](Env& e) -> QCoro::Task<> {
             // Calls sendRequest directly to pass a method of its own choice. The check then shows
             // that the method is refused before anything is sent.
             co_await ApiUtils::sendRequest(e.domain, "PATCH", "custom/thing", true, Headers(), APIResponseType::map,
                                            std::nullopt, std::nullopt);
         },
         "APIUtils (custom/thing): Invalid HTTP method: PATCH",
         false,
         {"APIUtils (custom/thing): Invalid HTTP method: PATCH"},
         {},
         [](Env& e, const ConsoleCapture&) { EXPECT_TRUE(e.server.requests().isEmpty()); }},
        {"full_address_with_empty_path",
         [](Env& e) {
             e.server.respond("GET", "/provisioning/getkeyvalue/version_windows", FakeResponse::text(503, "down"));
         },
         [](Env& e) -> QCoro::Task<> {
             // The address is given whole and both domain and path are empty, so the parentheses
             // in the failure text are empty too: "APIUtils ()".
             const QUrl address(e.server.provisioningUrl().toString() + "/getkeyvalue/version_windows");
             co_await ApiUtils::get("", "", GetOptions().withUrl(address));
         },
         "APIUtils (): Error 503 - down",
         false,
         {"Error 503 - down", "APIUtils (): Error 503"},
         {},
         nullptr},
        {"no_connection",
         nullptr,
         [](Env& e) -> QCoro::Task<> {
             // Port 1 of the local machine is expected to have no listener, so the connection
             // fails without leaving the machine. With the address given by withUrl, "lost" only
             // serves as the label in the failure text.
             co_await ApiUtils::get("", "lost", GetOptions().withUrl(QUrl("http://127.0.0.1:1/x")));
         },
         "APIUtils (lost): ",
         true,
         {"APIUtils (lost): "},
         {},
         nullptr},
        // ---- the transport policy
        {"dropped_connection",
         [](Env& e) {
             // The cut at 10 falls right after "first part". The 200 has been sent by then, and
             // the partial body must still end as a failure, not as a short file.
             e.server.respond("GET", api("custom/file"),
                              FakeResponse::text(200, "first part, then nothing")
                                  .splitBodyAt({10})
                                  .endWith(FakeResponse::Ending::Drop));
         },
         [](Env& e) { return download(e, "custom/file"); },
         "APIUtils (custom/file): ",
         true,
         {"APIUtils (custom/file): "},
         {},
         nullptr},
        {"body_shorter_than_its_length",
         [](Env& e) {
             // The body is 11 bytes where 100 are announced, and those 11 are a complete JSON
             // object. Parsing would accept it, so only the comparison with the announced length
             // can tell that the answer was cut.
             auto raw = std::make_shared<RawAnswerServer>("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                                          "Content-Length: 100\r\n\r\n{\"short\":1}");
             e.kept.push_back(raw);
             // The port is known only once the server exists, and act receives nothing but the
             // Env, so the address travels in `kept`, as its last entry.
             e.kept.push_back(std::make_shared<QUrl>(raw->url("short")));
         },
         [](Env& e) -> QCoro::Task<> {
             // Copied into the coroutine's frame, so the request does not depend on the entry in
             // `kept`.
             const QUrl address = *std::static_pointer_cast<QUrl>(e.kept.back());
             co_await ApiUtils::get("", "short", GetOptions().withUrl(address));
         },
         "APIUtils (short): ",
         true,
         {"APIUtils (short): "},
         {},
         nullptr},
        {"stalled_body",
         [](Env& e) {
             // The setting has to hold while act runs, after this lambda has returned, so it goes
             // into `kept` instead of being a local.
             e.kept.push_back(
                 std::make_shared<ScopedEnv>("HALIX_TRANSFER_TIMEOUT_MS", QByteArray::number(kShortIdleMs)));
             // The cut at 4 leaves the client with `{"ne` on an open connection: no end and no
             // error ever comes, so only the idle timeout can finish the call.
             e.server.respond("GET", api("pbx/getPbxParams"),
                              FakeResponse::text(200, "{\"never\": \"ends\"}")
                                  .splitBodyAt({4})
                                  .endWith(FakeResponse::Ending::KeepOpen));
         },
         [](Env& e) { return getParams(e, true); },
         QStringLiteral("APIUtils (pbx/getPbxParams): no data moved for %1 ms: the transfer timed out")
             .arg(kShortIdleMs),
         false,
         {QStringLiteral("APIUtils (pbx/getPbxParams): no data moved for %1 ms").arg(kShortIdleMs)},
         {},
         nullptr},
        {"redirect_to_another_origin",
         [](Env& e) {
             // A second server on its own port is another origin, though the host is the same. Its
             // answer is a valid empty object, so following the redirect would look like a success
             // and fail the row.
             auto other = std::make_shared<RawAnswerServer>("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
             e.kept.push_back(other);
             e.server.respond("GET", api("pbx/getPbxParams"),
                              FakeResponse::text(302, "").withHeader("Location", other->url("stolen").toUtf8()));
         },
         [](Env& e) { return getParams(e, true, ApiUtils::getAuthorizationHeader("secret-token-123")); },
         "APIUtils (pbx/getPbxParams): ",
         true,
         {"APIUtils (pbx/getPbxParams): "},
         {},
         [](Env& e, const ConsoleCapture& console) {
             // Nothing at all arrived at the second server, so the bearer token did not either.
             // The server is the first and only entry in `kept`.
             EXPECT_TRUE(std::static_pointer_cast<RawAnswerServer>(e.kept.front())->received().isEmpty());
             // The failure is written to the console, and the token must not be part of that line.
             EXPECT_FALSE(console.contains("secret-token-123"));
         }},
        {"redirect_within_the_origin_is_followed",
         [](Env& e) {
             // The location is a bare path, which resolves against the address of the request and
             // so stays within its origin.
             e.server.respond("GET", api("pbx/getPbxParams"),
                              FakeResponse::text(302, "").withHeader("Location", api("custom/moved").toUtf8()));
             e.server.respond("GET", api("custom/moved"), FakeResponse::json(json::Json{{"moved", true}}));
         },
         [](Env& e) { return getParams(e, true, ApiUtils::getAuthorizationHeader("t0ken")); },
         {},
         false,
         {},
         {},
         [](Env& e, const ConsoleCapture&) {
             // Stops the check here when no such request came, as the next line dereferences the
             // result.
             ASSERT_TRUE(e.server.lastRequestTo(api("custom/moved")));
             // Within one origin the Authorization header goes along with the redirect, in
             // contrast to the row above.
             EXPECT_EQ(e.server.lastRequestTo(api("custom/moved"))->bearerToken(), "t0ken");
         }},
        {"huge_error_body",
         [](Env& e) {
             // 8 << 20 is 8388608 bytes, far more than belongs in a log line.
             e.server.respond("GET", api("pbx/getPbxParams"), FakeResponse::text(500, QByteArray(8 << 20, 'x')));
         },
         [](Env& e) { return getParams(e, true); },
         "APIUtils (pbx/getPbxParams): Error 500 - xxxx",
         true,
         {"Error 500 - xxxx"},
         {},
         [](Env&, const ConsoleCapture& console) {
             // The failure is compared by prefix only, so this loop is what shows that the body is
             // shortened before it is written: no line may reach 10000 characters.
             for (const QString& line : console.lines())
                 EXPECT_LT(line.size(), 10000);
         }},
        {"answer_over_its_bound",
         [](Env& e) { e.server.respond("GET", api("custom/logo"), FakeResponse::text(200, QByteArray(5000, 'x'))); },
         [](Env& e) { return download(e, "custom/logo", {}, 1000); },
         "APIUtils (custom/logo): the answer is larger than 1000 bytes",
         false,
         {},
         {},
         nullptr},
        {"answer_announced_over_its_bound",
         [](Env& e) {
             // The head announces one byte more than a JSON answer may hold; the body stalls.
             e.kept.push_back(
                 std::make_shared<ScopedEnv>("HALIX_TRANSFER_TIMEOUT_MS", QByteArray::number(kLongIdleMs)));
             // The limit is 67108864 bytes and the head announces 67108865, while only the start
             // of an object follows. The refusal must come from the head: a client that waited for
             // the body would run into the idle timeout and report another text. The long timeout
             // keeps a slow build from meeting it first.
             auto raw = std::make_shared<RawAnswerServer>("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                                          "Content-Length: " +
                                                              QByteArray::number(kMaxJsonAnswerBytes + 1) +
                                                              "\r\n\r\n{\"context\":",
                                                          false);
             e.kept.push_back(raw);
             e.kept.push_back(std::make_shared<QUrl>(raw->url("announced")));
         },
         [](Env& e) -> QCoro::Task<> {
             const QUrl address = *std::static_pointer_cast<QUrl>(e.kept.back());
             co_await ApiUtils::get("", "announced", GetOptions().withUrl(address));
         },
         "APIUtils (announced): the answer is larger than 67108864 bytes",
         false,
         {"APIUtils (announced): the answer is larger than 67108864 bytes"},
         {},
         nullptr},
        {"header_with_a_line_break",
         nullptr,
         [](Env& e) { return getParams(e, true, ApiUtils::getAuthorizationHeader("t\r\nX-Injected: 1")); },
         "APIUtils (pbx/getPbxParams): Invalid header: Authorization",
         false,
         {},
         {},
         [](Env& e, const ConsoleCapture&) { EXPECT_TRUE(e.server.requests().isEmpty()); }},
        {"post_answering_a_list",
         [](Env& e) { e.server.respond("POST", api("custom/thing"), FakeResponse::json(json::Json::array())); },
         [](Env& e) -> QCoro::Task<> { co_await ApiUtils::post(e.domain, "custom/thing", Headers()); },
         "APIUtils (custom/thing): the answer is not a JSON object",
         false,
         {},
         {},
         nullptr},
        {"nested_arrays_at_the_top_of_the_site_document",
         [](Env& e) {
             // The text has an array at its top, so it is refused for its kind. The next row wraps
             // the arrays in an object to get past that check and meet the limit on memory.
             e.server.respond("GET", api("pbx/getPbxConfig/0"),
                              FakeResponse::text(200, nestedArrays(), "application/json"));
         },
         [](Env& e) { return e.login.login(e.domain, sample::kSiteUser, sample::kSitePassword, false); },
         {},
         false,
         {"Erreur lors de initPbxConfig() APIUtils (pbx/getPbxConfig/0): the answer is not a JSON object"},
         "notifications.error.authentication",
         [](Env& e, const ConsoleCapture& console) {
             noSession(e, console);
             // The controller must be left without a value, not with an empty or partial document.
             EXPECT_FALSE(e.container.get(accountConfigControllerProvider).hasValue());
         }},
        {"nested_arrays_in_the_site_document",
         [](Env& e) {
             // An object at the top is acceptable as such, so what stops this one is the size of
             // its tree in memory, measured against 16 times the length of the text.
             e.server.respond("GET", api("pbx/getPbxConfig/0"),
                              FakeResponse::text(200, nestedArraysInAnObject(), "application/json"));
         },
         [](Env& e) { return e.login.login(e.domain, sample::kSiteUser, sample::kSitePassword, false); },
         {},
         false,
         {"Erreur lors de initPbxConfig() APIUtils (pbx/getPbxConfig/0): " +
          tooLargeToHold(kNestedArraysInAnObjectBytes)},
         "notifications.error.authentication",
         [](Env& e, const ConsoleCapture& console) {
             // The expected console line is computed from the constant, so this ties the constant
             // to the real length of the text. If the helper's text changes, this line points at
             // the cause.
             EXPECT_EQ(nestedArraysInAnObject().size(), kNestedArraysInAnObjectBytes);
             noSession(e, console);
             EXPECT_FALSE(e.container.get(accountConfigControllerProvider).hasValue());
         }},
        {"spaces_up_to_the_limit",
         [](Env& e) {
             // Exactly the limit, so the size check lets it pass, where one byte more is refused
             // in answer_announced_over_its_bound. The failure then comes from the content: spaces
             // alone hold no JSON value.
             e.server.respond("GET", api("pbx/getPbxParams"),
                              FakeResponse::text(200, QByteArray(kMaxJsonAnswerBytes, ' '), "application/json"));
         },
         [](Env& e) { return getParams(e, true); },
         "APIUtils (pbx/getPbxParams): the answer is not a JSON object",
         false,
         {},
         {},
         nullptr},
        {"map_with_malformed_utf8",
         [](Env& e) {
             // The byte E9 is an accented e in Latin-1, but in UTF-8 it opens a sequence of three
             // bytes, and the quote after it cannot continue one. In the C++ literal the escape
             // ends at the backslash; a hex digit right after it would be read as part of the
             // escape.
             e.server.respond("GET", api("pbx/getPbxParams"),
                              FakeResponse::text(200, "{\"label\":\"caf\xe9\"}", "application/json; charset=utf-8"));
         },
         [](Env& e) { return getParams(e, true); },
         "APIUtils (pbx/getPbxParams): the answer is not valid UTF-8",
         false,
         {},
         {},
         nullptr},
        {"domain_not_a_host_name",
         nullptr,
         [](Env& e) -> QCoro::Task<> { co_await ApiUtils::get("evil.com/x?", "pbx/getPbxParams"); },
         "APIUtils (pbx/getPbxParams): Invalid company domain",
         true,
         {},
         {},
         [](Env& e, const ConsoleCapture&) { EXPECT_TRUE(e.server.requests().isEmpty()); }},
        {"refresh_wrapper_without_session",
         [](Env& e) { e.server.respond("GET", api("pbx/getPbxParams"), FakeResponse::text(401, "denied")); },
         [](Env& e) { return paramsWithRefresh(e, ApiUtils::getAuthorizationHeader("some-token")); },
         "callWithRefresh error : user should be logged in.",
         false,
         {},
         {},
         nullptr},
        {"refresh_wrapper_without_bearer",
         [](Env& e) {
             // Without a session the wrapper fails earlier and with another text, as the row above
             // shows.
             signInSite(e);
             // Must come after the sign-in, which loads pbx/getPbxParams itself and would fail on
             // this 401.
             e.server.respond("GET", api("pbx/getPbxParams"), FakeResponse::text(401, "denied"));
         },
         [](Env& e) { return paramsWithRefresh(e, {}); },
         kNeedRefresh,
         false,
         {},
         {},
         [](Env& e, const ConsoleCapture&) { EXPECT_TRUE(e.server.requestsTo(api("public/refreshToken")).isEmpty()); }},
        {"refresh_wrapper_token_of_no_session",
         [](Env& e) {
             // With a session present, the only thing wrong is the token: "stranger" belongs to
             // none, so there is nothing to refresh. The 401 comes back unchanged and no refresh
             // is requested.
             signInSite(e);
             e.server.respond("GET", api("pbx/getPbxParams"), FakeResponse::text(401, "denied"));
         },
         [](Env& e) { return paramsWithRefresh(e, ApiUtils::getAuthorizationHeader("stranger")); },
         kNeedRefresh,
         false,
         {},
         {},
         [](Env& e, const ConsoleCapture&) { EXPECT_TRUE(e.server.requestsTo(api("public/refreshToken")).isEmpty()); }},
        {"refresh_refused",
         [](Env& e) {
             signInSite(e);
             // The server expires the token while the client still holds it, so the request gets a
             // 401 and the wrapper asks for new tokens. That is refused as well, and the failure
             // names public/refreshToken instead of the first path.
             e.server.expireToken(e.login.siteState()->token, true);
         },
         [](Env& e) { return paramsWithRefresh(e, ApiUtils::getAuthorizationHeader(e.login.siteState()->token)); },
         "APIUtils (public/refreshToken): need_token_refresh",
         false,
         {},
         {},
         [](Env& e, const ConsoleCapture&) {
             // the session keeps its tokens and nobody is signed out
             ASSERT_TRUE(e.login.isSiteLoggedIn());
             // One attempt, with no further try after the refusal.
             EXPECT_EQ(e.server.requestsTo(api("public/refreshToken")).size(), 1);
             // The last request for the parameters carried the token that the session still holds,
             // so the refusal did not replace it.
             EXPECT_EQ(e.server.lastRequestTo(api("pbx/getPbxParams"))->bearerToken(), e.login.siteState()->token);
         }},
        // ---- sign-in
        {"sign_in_refused",
         nullptr,
         [](Env& e) { return e.login.login(e.domain, sample::kSiteUser, "wrong", false); },
         {},
         false,
         {"Erreur lors de login() APIUtils (public/getToken): need_token_refresh"},
         "notifications.error.authentication",
         [](Env& e, const ConsoleCapture& console) {
             noSession(e, console);
             // the typed domain was taken before the request
             EXPECT_EQ(e.container.get(domainControllerProvider).get(), e.domain);
             // The domain is kept in the secure store too, even though the password was wrong. A
             // malformed domain is not, see sign_in_with_bad_domain.
             EXPECT_EQ(e.stored.value("companyDomain"), e.domain);
         }},
        {"sign_in_answer_with_real_token_type",
         [](Env& e) {
             // 4.0 equals 4 as a number but is written as a real, and the decoding must not round
             // it into a token type.
             e.server.respond("POST", api("public/getToken"),
                              FakeResponse::json(json::parse(std::string_view(
                                  R"({"token_type":4.0,"token":"t","refresh_token":"r","client":false})"))));
         },
         [](Env& e) { return e.login.login(e.domain, sample::kSiteUser, sample::kSitePassword, true); },
         {},
         false,
         {"Erreur lors de login() token_type: "},
         "notifications.error.authentication",
         [](Env& e, const ConsoleCapture& console) {
             noSession(e, console);
             // This row passes true as the last argument of login, and a refused answer must still
             // leave no preferences behind.
             EXPECT_FALSE(e.stored.contains("login_preferences"));
         }},
        {"sign_in_answer_with_a_line_break_in_its_token",
         [](Env& e) {
             // In the raw string \r\n are JSON escapes, which the parser turns into a real line
             // break inside the token. Sent in an Authorization header, that token would start a
             // header line of its own.
             e.server.respond(
                 "POST", api("public/getToken"),
                 FakeResponse::json(json::parse(std::string_view(
                     R"({"token_type":4,"token":"t\r\nX-Injected: 1","refresh_token":"r","client":false})"))));
         },
         [](Env& e) { return e.login.login(e.domain, sample::kSiteUser, sample::kSitePassword, true); },
         {},
         false,
         {"Erreur lors de login() token: not a valid token"},
         "notifications.error.authentication",
         [](Env& e, const ConsoleCapture& console) {
             noSession(e, console);
             // Loading the configuration is the first use of a new token seen in these rows, so
             // its absence shows that the token was refused on arrival.
             EXPECT_TRUE(e.server.requestsTo(api("pbx/getPbxConfig/0")).isEmpty());
         }},
        {"sign_in_with_bad_domain",
         nullptr,
         [](Env& e) { return e.login.login("demo.local/../x", sample::kSiteUser, sample::kSitePassword, false); },
         {},
         false,
         {"Erreur lors de login() Invalid company domain"},
         "notifications.error.invalid_domain",
         [](Env& e, const ConsoleCapture& console) {
             noSession(e, console);
             // The domain is checked before a request is built, so not even a harmless one goes
             // out.
             EXPECT_TRUE(e.server.requests().isEmpty());
             // Unlike a refused password, a malformed domain is not remembered.
             EXPECT_FALSE(e.stored.contains("companyDomain"));
         }},
        {"configuration_load_fails",
         [](Env& e) { e.server.respond("GET", api("pbx/getPbxConfig/0"), FakeResponse::text(500, "boom")); },
         [](Env& e) { return e.login.login(e.domain, sample::kSiteUser, sample::kSitePassword, false); },
         {},
         false,
         {"Erreur lors de initPbxConfig() APIUtils (pbx/getPbxConfig/0): Error 500"},
         "notifications.error.authentication",
         [](Env& e, const ConsoleCapture& console) {
             noSession(e, console);
             EXPECT_FALSE(e.container.get(accountConfigControllerProvider).hasValue());
         }},
        {"parameters_load_fails",
         [](Env& e) { e.server.respond("GET", api("pbx/getPbxParams"), FakeResponse::text(500, "boom")); },
         [](Env& e) { return e.login.login(e.domain, sample::kSiteUser, sample::kSitePassword, false); },
         {},
         false,
         {"APIUtils (pbx/getPbxParams): Error 500"},
         "notifications.error.authentication",
         [](Env& e, const ConsoleCapture& console) {
             noSession(e, console);
             // This failure is logged as it is, without the prefix that a failure of the
             // configuration load gets in the row above.
             EXPECT_FALSE(console.contains("Erreur lors de"));
             // the document that did load is not set without its parameters
             EXPECT_FALSE(e.container.get(accountConfigControllerProvider).hasValue());
         }},
        {"external_numbers_load_fails",
         [](Env& e) { e.server.respond("GET", api("pbx/getPbxSdas"), FakeResponse::text(500, "boom")); },
         [](Env& e) { return e.login.login(e.domain, sample::kSiteUser, sample::kSitePassword, false); },
         {},
         false,
         {"APIUtils (pbx/getPbxSdas): Error 500"},
         "notifications.error.authentication",
         noSession},
        {"company_data_load_fails",
         [](Env& e) { e.server.respond("GET", api("admin/getTreeWithCount"), FakeResponse::text(500, "boom")); },
         [](Env& e) { return e.login.login(e.domain, sample::kCompanyUser, sample::kCompanyPassword, false); },
         {},
         false,
         {"APIUtils (admin/getTreeWithCount): Error 500"},
         {},
         [](Env& e, const ConsoleCapture& console) {
             noSession(e, console);
             // The failing request is the one for the tree, so its controller stays without a
             // value. No notification is expected here, unlike in the site rows.
             EXPECT_FALSE(e.container.get(treeControllerProvider).hasValue());
         }},
        {"site_token_refused",
         [](Env& e) {
             // First the company session, whose token act hands to pickSiteAndInitPbx; then the
             // refusal for the one site it picks.
             signInCompany(e);
             e.server.respond("POST", api("admin/createPbxToken/sbx-site-paris"), FakeResponse::text(500, "boom"));
         },
         [](Env& e) { return e.login.pickSiteAndInitPbx(e.login.companyState()->token, sample::kSiteSandbox); },
         {},
         false,
         {"Erreur lors de getPbxToken() APIUtils (admin/createPbxToken/sbx-site-paris): Error 500"},
         "notifications.error.authentication",
         [](Env& e, const ConsoleCapture&) {
             // Failing to enter a site costs only the site: the company session stays, and another
             // site can still be picked.
             EXPECT_TRUE(e.login.isCompanyLoggedIn());
             EXPECT_FALSE(e.login.isSiteLoggedIn());
             // Without a site token the sequence stops before the configuration is asked for.
             EXPECT_TRUE(e.server.requestsTo(api("pbx/getPbxConfig/0")).isEmpty());
         }},
        {"refresh_of_unknown_tokens",
         nullptr,
         [](Env& e) -> QCoro::Task<> { co_await e.login.getRefreshToken(e.domain, "old", "older"); },
         "APIUtils (public/refreshToken): need_token_refresh",
         false,
         {},
         {},
         noSession},
        {"token_type_out_of_range",
         nullptr,
         [](Env& e) {
             // The 7 stands where the token type goes. Unlike login(), which turns its failures
             // into a notification, loginWithToken lets this one reach the caller, so the row sets
             // `failure` and expects no notification.
             return e.login.loginWithToken({"t", "r", 7, false}, false);
         },
         "Mauvais type de token : 7",
         false,
         {},
         {},
         [](Env& e, const ConsoleCapture& console) {
             noSession(e, console);
             // The type is rejected before the token is used for any request.
             EXPECT_TRUE(e.server.requests().isEmpty());
         }},
        {"refresh_and_get_token_without_session",
         nullptr,
         [](Env& e) -> QCoro::Task<> { co_await e.login.refreshAndGetToken(); },
         "refreshAndGetToken error - Wrong AccountState",
         false,
         {},
         {},
         nullptr},
        // ---- save
        {"save_without_document",
         nullptr,
         [](Env& e) -> QCoro::Task<> { co_await e.container.get(accountConfigControllerProvider).save("t"); },
         "AccountConfigController has no value yet",
         false,
         {},
         {},
         [](Env& e, const ConsoleCapture&) { EXPECT_TRUE(e.server.requests().isEmpty()); }},
        {"save_refused_by_server",
         [](Env& e) {
             // Signing in loads the document; without it, save would fail with the text of
             // save_without_document before reaching the server.
             signInSite(e);
             e.server.respond("POST", api("pbx/savePbxConfig"), FakeResponse::text(500, "boom"));
         },
         [](Env& e) -> QCoro::Task<> {
             co_await e.container.get(accountConfigControllerProvider).save(e.login.siteState()->token);
         },
         "APIUtils (pbx/savePbxConfig): Error 500 - boom",
         false,
         {},
         {},
         [](Env& e, const ConsoleCapture&) {
             // A refused save leaves the loaded document in place.
             EXPECT_TRUE(e.container.get(accountConfigControllerProvider).hasValue());
         }},
        {"save_answer_not_a_feedback",
         [](Env& e) {
             signInSite(e);
             // The request itself succeeds, but "200" is a string where the feedback needs a
             // number. The failure comes from decoding the answer, so its text has no "APIUtils"
             // prefix.
             e.server.respond("POST", api("pbx/savePbxConfigAndApply"),
                              FakeResponse::json(json::parse(std::string_view(R"({"result":"200"})"))));
         },
         [](Env& e) -> QCoro::Task<> {
             co_await e.container.get(accountConfigControllerProvider).saveAndApply(e.login.siteState()->token);
         },
         "result: expected a number",
         false,
         {},
         {},
         nullptr},
        {"save_result_other_than_200_is_feedback",
         [](Env& e) {
             signInSite(e);
             // The 500 stands in the body, not in the HTTP status, so the call does not fail: the
             // outcome reaches the caller as a feedback that is not a success.
             e.server.respond("POST", api("pbx/savePbxConfig"),
                              FakeResponse::json(json::parse(std::string_view(R"({"result":500,"message":"ko"})"))));
         },
         [](Env& e) -> QCoro::Task<> {
             // Stored in the Env because the task returned by act has no value to give to check.
             e.feedback = co_await e.container.get(accountConfigControllerProvider).save(e.login.siteState()->token);
         },
         {},
         false,
         {},
         {},
         [](Env& e, const ConsoleCapture&) {
             // Ends the check when no feedback came, as the lines below dereference it.
             ASSERT_TRUE(e.feedback);
             EXPECT_EQ(e.feedback->result, 500);
             EXPECT_FALSE(e.feedback->isSuccess());
         }},
    };
    return table;
}

// BackendTest supplies the server, the container and the login controller; the parameter interface
// supplies the row through GetParam().
class FailureTable : public BackendTest, public testing::WithParamInterface<Row>
{
};

} // namespace

TEST_P(FailureTable, ReportsAsSpecified)
{
    const Row& row = GetParam();
    // Filled by position, in the order of Env's fields; `kept` is left out and starts empty. Env
    // outlives the call below, so servers and settings placed in it stay up until the checks are
    // done.
    Env env{server, container, login(), domain(), stored(), std::nullopt};
    if (row.arrange)
        row.arrange(env);
    // Catches an ASSERT that failed inside arrange, which could not leave this function by itself.
    // Going on would report follow-up errors that hide the real one.
    if (HasFatalFailure())
        return;
    // From here on only act counts. A row that signs in first would otherwise find the requests of
    // that sign-in in its checks.
    server.clearRequests();
    notifications.clear();
    // Created after arrange for the same reason: lines written while preparing are not captured.
    ConsoleCapture lines;

    // Runs the task to its end and gives the text of its failure, or nothing when it succeeded.
    const std::optional<QString> failure = failureOf(row.act(env));
    // Sign-ins still running and events still queued can change the state, write lines or show
    // notifications, so both are let through before anything is compared.
    waitForSignIns();
    processEvents();

    if (row.failure.isEmpty()) {
        // The message is evaluated only when the expectation fails, which is when `failure` holds
        // a value, so the dereference is valid.
        EXPECT_FALSE(failure.has_value()) << failure->toStdString();
    } else if (!failure) {
        // Handled ahead of the two comparisons below, which dereference `failure`.
        ADD_FAILURE() << "expected the failure " << row.failure.toStdString();
    } else if (row.failureIsPrefix) {
        EXPECT_TRUE(failure->startsWith(row.failure)) << failure->toStdString();
    } else {
        EXPECT_EQ(*failure, row.failure);
    }
    const QStringList written = lines.lines();
    for (const QString& expected : row.console) {
        // The comparison respects case: "error 401 - denied", expected at a first try, is not
        // matched by "Error 401 - denied". Neither the order of the lines nor their number is
        // checked.
        const bool found =
            std::any_of(written.begin(), written.end(), [&](const QString& l) { return l.startsWith(expected); });
        EXPECT_TRUE(found) << "missing console line " << expected.toStdString() << "\nconsole:\n"
                           << lines.all().toStdString();
    }
    if (row.notification.isEmpty())
        EXPECT_TRUE(notifications.keys().isEmpty()) << notifications.keys().join(", ").toStdString();
    else
        EXPECT_EQ(notifications.keys(), QStringList{row.notification});
    // Also runs when an expectation above has failed, since those do not stop the test, so a check
    // must guard its own dereferences.
    if (row.check)
        row.check(env, lines);
}

// Each row becomes a test of its own, for example
// Table/FailureTable.ReportsAsSpecified/status_400, and can be run alone by that name.
INSTANTIATE_TEST_SUITE_P(Table, FailureTable, testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });
