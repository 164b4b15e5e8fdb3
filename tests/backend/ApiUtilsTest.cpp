// Decoding, headers and bodies of the REST client, and the refresh wrapper.
#include "BackendFixture.h"

#include "controllers/SessionApi.h"
#include "utils/ApiUtils.h"

#include <QThread>

using namespace halix;
using namespace halix::test;

namespace {

// One answer of the server and what it must decode to. expectedText stays empty in the bytes row,
// where the result is compared with body itself.
struct DecodeCase
{
    const char* name;
    int status;
    QByteArray body;
    QByteArray contentType;
    APIResponseType type;
    QString expectedText; // raw and list: the text (for list, the first element)
};

// Prints the name of the row when a case fails, in place of its raw bytes.
std::ostream& operator<<(std::ostream& os, const DecodeCase& c)
{
    return os << c.name;
}

class ApiDecode : public BackendTest, public testing::WithParamInterface<DecodeCase>
{
};

} // namespace

TEST_P(ApiDecode, DecodesByResponseTypeAndCharset)
{
    const DecodeCase& c = GetParam();
    server.respond("GET", api("custom/doc"), FakeResponse::text(c.status, c.body, c.contentType));
    const ApiResponse response = runTask(ApiUtils::get(domain(), "custom/doc", GetOptions().withResponseType(c.type)));
    // The response is read through the accessor that fits its type. The JSON rows must carry their
    // text under "v" for a map and as the first element for a list.
    switch (c.type) {
    case APIResponseType::map:
        EXPECT_EQ(json::toQString(response.json()["v"].get<std::string>()), c.expectedText);
        break;
    case APIResponseType::list:
        EXPECT_EQ(json::toQString(response.json()[0].get<std::string>()), c.expectedText);
        break;
    case APIResponseType::raw:
        EXPECT_EQ(response.text(), c.expectedText);
        break;
    case APIResponseType::bytes:
        EXPECT_EQ(response.bytes(), c.body);
        break;
    }
}

// The bytes c3 a9 are one letter in UTF-8 but two characters, U+00C3 and U+00A9, in Latin-1. A map
// is read as UTF-8 even when the header names iso-8859-1; a list follows the header and falls back
// to Latin-1 without a charset, as raw text does for an unknown one. Status 399 is the last one
// below the error range that starts at 400. The bytes row gives its length, since its leading zero
// would otherwise end the text.
INSTANTIATE_TEST_SUITE_P(
    Table, ApiDecode,
    testing::Values(
        DecodeCase{"status_399_passes", 399, "{\"v\":\"ok\"}", "application/json", APIResponseType::map, "ok"},
        DecodeCase{"map_always_utf8", 200, "{\"v\":\"caf\xc3\xa9\"}", "application/json; charset=iso-8859-1",
                   APIResponseType::map, QStringLiteral("caf\u00e9")},
        DecodeCase{"list_without_charset_is_latin1", 200, "[\"caf\xc3\xa9\"]", "application/json",
                   APIResponseType::list, QStringLiteral("caf\u00c3\u00a9")},
        DecodeCase{"list_with_utf8_charset", 200, "[\"caf\xc3\xa9\"]", "application/json; charset=utf-8",
                   APIResponseType::list, QStringLiteral("caf\u00e9")},
        DecodeCase{"raw_unknown_charset_is_latin1", 200, "caf\xe9", "text/plain; charset=klingon", APIResponseType::raw,
                   QStringLiteral("caf\u00e9")},
        DecodeCase{"bytes_unchanged",
                   200,
                   QByteArray("\x00\xff\x10", 3),
                   "application/octet-stream",
                   APIResponseType::bytes,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BodyCase
{
    const char* name;
    Headers headers;
    QByteArray expectedContentType;
};

std::ostream& operator<<(std::ostream& os, const BodyCase& c)
{
    return os << c.name;
}

class ApiBody : public BackendTest, public testing::WithParamInterface<BodyCase>
{
};

TEST_P(ApiBody, SendsJsonTextWithUtf8Charset)
{
    server.respond("POST", api("custom/echo"), FakeResponse::json(json::Json::object()));
    // The keys are out of alphabetical order and 60.0 is a whole number written as a decimal, so
    // the body check below also shows that order and number form survive. The escapes are decoded
    // by the JSON parser and must go out as the UTF-8 bytes c3 a9, not as escapes.
    const json::Json data = json::parse(std::string_view(R"({"b":1,"a":"\u00e9t\u00e9","x":60.0})"));
    runTask(ApiUtils::post(domain(), "custom/echo", GetParam().headers, data));
    // Empty when no request reached the route, so it is asserted before it is read.
    const auto request = server.lastRequestTo(api("custom/echo"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, QByteArray("{\"b\":1,\"a\":\"\xc3\xa9t\xc3\xa9\",\"x\":60.0}"));
    EXPECT_EQ(request->header("content-type"), GetParam().expectedContentType);
}

// Without a content type the body goes out as text/plain. A header that already names a charset is
// sent as it was given: its upper-case UTF-8 is not rewritten to the lower-case form of the other
// rows.
INSTANTIATE_TEST_SUITE_P(Table, ApiBody,
                         testing::Values(BodyCase{"no_content_type", {}, "text/plain; charset=utf-8"},
                                         BodyCase{"app_json", ApiUtils::getAppJsonHeader(),
                                                  "application/json; charset=utf-8"},
                                         BodyCase{"charset_given",
                                                  {{"Content-Type", "application/json; charset=UTF-8"}},
                                                  "application/json; charset=UTF-8"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackendTest, GetAndDeleteWithoutDataSendNoBody)
{
    server.respond("DELETE", api("custom/item"), FakeResponse::json(json::Json::object()));
    server.respond("GET", api("custom/item"), FakeResponse::json(json::Json::object()));
    runTask(ApiUtils::del(domain(), "custom/item", ApiUtils::getAuthorizationHeader("tok")));
    runTask(ApiUtils::get(domain(), "custom/item", ApiUtils::getAuthorizationHeader("tok")));
    for (const auto& request : server.requestsTo(api("custom/item"))) {
        EXPECT_TRUE(request.body.isEmpty());
        EXPECT_EQ(request.header("Authorization"), "Bearer tok");
    }
    // Guards the loop above, which would pass without checking anything if no request had arrived.
    // One DELETE and one GET make 2.
    EXPECT_EQ(server.requestsTo(api("custom/item")).size(), 2);
}

// Records read from an answer are read on a worker thread. A failure to receive or decode the
// answer is the call's; the reader's own failure is passed on as it is.
TEST_F(BackendTest, RecordsAreReadFromTheAnswerOnAWorkerThread)
{
    // Three answers for three outcomes: a number under "v", which the reader below rejects; an
    // array, which the call rejects before a record can be read; and a string, which gives a
    // record.
    server.respond("GET", api("custom/doc"), FakeResponse::text(200, R"({"v":7})", "application/json"));
    server.respond("GET", api("custom/list"), FakeResponse::text(200, "[7]", "application/json"));
    server.respond("GET", api("custom/good"), FakeResponse::text(200, R"({"v":"seven"})", "application/json"));
    // Set by the reader to the thread it runs on. It stays null if the reader is not run, so it is
    // asserted before the threads are compared.
    QThread* readOn = nullptr;
    const auto read = [&readOn](const json::Json& tree) {
        readOn = QThread::currentThread();
        if (!tree.at("v").is_string())
            throw json::ReadError(QStringLiteral("v"), QStringLiteral("expected a string"));
        return json::toQString(tree.at("v").get<std::string>());
    };
    const auto readV = [&](const char* path) {
        return failureOf(ApiUtils::getRecords(domain(), QString::fromLatin1(path), GetOptions(), read));
    };
    // The text is the reader's own, the field and then the message, without the "APIUtils
    // (custom/doc)" prefix that the call gives its own failures.
    EXPECT_EQ(readV("custom/doc"), QStringLiteral("v: expected a string"));
    ASSERT_NE(readOn, nullptr);
    EXPECT_NE(readOn, QThread::currentThread());
    EXPECT_FALSE(console.contains(QStringLiteral("APIUtils (custom/doc)")));
    // An array is valid JSON but not the object expected here, so this failure is the call's and
    // carries its prefix.
    EXPECT_EQ(readV("custom/list"), QStringLiteral("APIUtils (custom/list): the answer is not a JSON object"));
    EXPECT_EQ(runTask(ApiUtils::getRecords(domain(), QStringLiteral("custom/good"), GetOptions(), read)),
              QStringLiteral("seven"));
}

// ---- refresh wrapper ----------------------------------------------------------------

namespace {

// A call that repeats as a first try, and one that passes the wrapper's flag on (the music
// list does).
ApiResponse callParams(state::Container& container, Headers& headers, bool passFirstTry)
{
    // headers is taken by reference because the wrapper writes the new bearer into it after a
    // refresh; callers check it afterwards.
    return runTask(SessionApi::callWithRefresh(
        container,
        [passFirstTry](QString domain, Headers h, bool firstTry) {
            // The flag decides how a 401 is reported. With passFirstTry false the repeat claims to
            // be a first try again, so a second refusal asks for a refresh once more; with true it
            // is reported as a plain error.
            return ApiUtils::get(domain, QStringLiteral("pbx/getPbxParams"),
                                 GetOptions(h).withFirstTry(passFirstTry ? firstTry : true));
        },
        headers));
}

} // namespace

// Starts the tests with a site session open and no company sign-in, so the token to refresh is the
// site's.
class RefreshWrapper : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        signIn(sample::kSiteUser, sample::kSitePassword);
        ASSERT_TRUE(login().isSiteLoggedIn());
        // Drops the requests made by the sign-in, so that the tests count those of the wrapper
        // alone.
        server.clearRequests();
    }
};

TEST_F(RefreshWrapper, RefusedCallRefreshesOnceAndRepeatsWithTheNewBearer)
{
    // Copied before the call, since the refresh replaces the token in the state.
    const QString oldToken = login().siteState()->token;
    // Refuses one call only, so the repeat with the new token succeeds.
    server.unauthorizedOnce("GET", api("pbx/getPbxParams"));
    Headers headers = ApiUtils::getAuthorizationHeader(oldToken);

    callParams(container, headers, false);

    const QString newToken = login().siteState()->token;
    EXPECT_NE(newToken, oldToken);
    // The new token must reach the caller's headers as well as the login state, so that a later
    // call with the same headers does not start with the refused one.
    EXPECT_EQ(headers.value("Authorization"), "Bearer " + newToken);
    const auto calls = server.requestsTo(api("pbx/getPbxParams"));
    // Fatal, because both calls are indexed below: the first must carry the old token and the
    // repeat the new one.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].bearerToken(), oldToken);
    EXPECT_EQ(calls[1].bearerToken(), newToken);
    const auto refreshes = server.requestsTo(api("public/refreshToken"));
    ASSERT_EQ(refreshes.size(), 1);
    const json::Json body = refreshes[0].jsonBody();
    EXPECT_EQ(body["duration"], 60);
    EXPECT_EQ(json::toQString(body["token"].get<std::string>()), oldToken);
    // a site session's refresh is never stored
    EXPECT_FALSE(stored().contains("login_preferences"));
}

// One way of repeating the call and the error that a second refusal must end in.
struct RepeatCase
{
    const char* name;
    bool passFirstTry;
    QString failure;
};

std::ostream& operator<<(std::ostream& os, const RepeatCase& c)
{
    return os << c.name;
}

class RepeatRefused : public RefreshWrapper, public testing::WithParamInterface<RepeatCase>
{
};

TEST_P(RepeatRefused, SecondRefusalIsPassedOnWithoutAnotherRefresh)
{
    // This answer stays in place, so the repeat is refused as well, even with a new token.
    server.respond("GET", api("pbx/getPbxParams"), FakeResponse::text(401, "no"));
    Headers headers = ApiUtils::getAuthorizationHeader(login().siteState()->token);
    try {
        callParams(container, headers, GetParam().passFirstTry);
        // Fails the test when nothing is thrown; without it the check of the message would be
        // skipped unnoticed.
        ADD_FAILURE() << "the repeat should fail";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.text(), GetParam().failure);
    }
    // The whole course is call, refresh, repeat: two calls and one refresh. A wrapper that acted
    // on the second refusal would raise both numbers.
    EXPECT_EQ(server.requestsTo(api("public/refreshToken")).size(), 1);
    EXPECT_EQ(server.requestsTo(api("pbx/getPbxParams")).size(), 2);
}

// When the flag is passed on, the repeat fails with the status and body of the answer, "Error 401
// - no". Otherwise it asks for a token refresh again, and the wrapper must pass that request on as
// the error instead of following it, or it would loop.
INSTANTIATE_TEST_SUITE_P(Table, RepeatRefused,
                         testing::Values(RepeatCase{"music_list_passes_first_try", true,
                                                    "APIUtils (pbx/getPbxParams): Error 401 - no"},
                                         RepeatCase{"other_calls_repeat_as_first_try", false,
                                                    "APIUtils (pbx/getPbxParams): need_token_refresh"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefreshWrapper, CallsRefusedTogetherShareOneRefresh)
{
    const QString oldToken = login().siteState()->token;
    server.expireToken(oldToken); // every call carrying it is refused
    // Two separate sets of headers, as two independent callers would have, both with the token
    // that has just expired.
    Headers first = ApiUtils::getAuthorizationHeader(oldToken);
    Headers second = ApiUtils::getAuthorizationHeader(oldToken);
    auto call = [](QString domain, Headers h, bool) {
        return ApiUtils::get(domain, QStringLiteral("pbx/getPbxParams"), h);
    };
    // Both calls are started before either is waited for, so both set out with the old token.
    // Waiting for the first before starting the second would test two calls in turn and not a
    // shared refresh.
    auto a = SessionApi::callWithRefresh(container, call, first);
    auto b = SessionApi::callWithRefresh(container, call, second);
    runTask(std::move(a));
    runTask(std::move(b));
    EXPECT_EQ(server.requestsTo(api("public/refreshToken")).size(), 1);
    // The call that merely waited for the other's refresh must get the new bearer too, and it must
    // be the one in the login state.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.value("Authorization"), "Bearer " + login().siteState()->token);
}

// Opens a company session and a site session side by side, so that the tests can tell which of the
// two a refresh changes.
class BothSessions : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        signIn(sample::kCompanyUser, sample::kCompanyPassword);
        // The site is picked with the company's token, so the company sign-in has to come first.
        runTask(login().pickSiteAndInitPbx(login().companyState()->token, sample::kSiteSandbox));
        waitForSignIns();
        ASSERT_TRUE(login().isSiteLoggedIn() && login().isCompanyLoggedIn());
        server.clearRequests();
    }
};

TEST_F(BothSessions, RefusalRefreshesTheSessionWhoseTokenWasRefused)
{
    // Copies, not references: the refresh changes the login state, and the checks below compare
    // against the values from before.
    const auto company = *login().companyState();
    const auto site = *login().siteState();
    server.unauthorizedOnce("GET", api("admin/getTreeWithCount"));
    // The bearer is the company's, and it is what must lead the wrapper to refresh that session
    // although a site is open too.
    Headers headers = ApiUtils::getAuthorizationHeader(company.token);
    runTask(SessionApi::callWithRefresh(
        container,
        [](QString domain, Headers h, bool) {
            return ApiUtils::get(domain, QStringLiteral("admin/getTreeWithCount"), h);
        },
        headers));
    EXPECT_NE(login().companyState()->token, company.token);
    // Compares the whole site state, not just its token, so that no part of it may change along
    // with the company's.
    EXPECT_EQ(*login().siteState(), site);
    EXPECT_EQ(server.lastRequestTo(api("admin/getTreeWithCount"))->bearerToken(), login().companyState()->token);
}

TEST_F(BothSessions, RefreshAndGetTokenRefreshesTheSite)
{
    const auto company = *login().companyState();
    const auto site = *login().siteState();
    const QString token = runTask(login().refreshAndGetToken());
    // The token returned must be the one now stored for the site, and a new one. The company
    // session is compared as a whole and must be as it was.
    EXPECT_EQ(login().siteState()->token, token);
    EXPECT_NE(token, site.token);
    EXPECT_EQ(*login().companyState(), company);
}
