// A request refused with 401 is repeated once with the session's current token: one refused
// with the current token shares one renewal, one refused with a token the session replaced since
// (however many renewals ago) is repeated without a renewal of its own, once a renewal under way
// ended, and one refused with a token this session never held fails as it was refused.
#include "BackendFixture.h"

#include "controllers/SessionApi.h"
#include "utils/ApiUtils.h"

using namespace halix;
using namespace halix::test;

namespace {

// The token the refused request carried.
enum class Carried {
    current,         // the site session's current token
    lastReplaced,    // the one the last renewal of the site session replaced
    twoOld,          // replaced two renewals ago
    threeOld,        // replaced three renewals ago
    earlierSite,     // of the site opened before, replaced by a renewal of that session
    companyReplaced, // the one the company session's renewal replaced
};

struct RefusedTokenCase
{
    const char* name;
    Carried carried;
    int renewalsInFlight; // 0; 1: the site's current token; 2: that and the earlier site's
    bool repeated;        // false: the refusal is passed on
    int renewals;         // renewal requests sent besides the sessions' history
};

std::ostream& operator<<(std::ostream& os, const RefusedTokenCase& c)
{
    return os << c.name;
}

const QString kRefresh = api("public/refreshToken");
const QString kLogo = api("custom/getLogo");

QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

using Renewal = test::detail::TaskOutcome<std::optional<QString>>;
using Call = test::detail::TaskOutcome<ApiResponse>;

// A session store with renewals and refused calls under the test's control: renewals whose
// answers are held, and a call whose first request is refused.
class RenewalsInFlight : public BackendTest
{
protected:
    QString renew(const QString& token)
    {
        const std::optional<QString> renewed = runTask(login().refreshSessionHolding(token));
        EXPECT_TRUE(renewed);
        return renewed.value_or(QString());
    }

    // Renews `token` with its answer held until the call's refusal was handled, and waits until
    // the renewal was asked for.
    void startHeldRenewal(const QString& token)
    {
        server.hold("POST", kRefresh);
        const qsizetype sent = server.requestsTo(kRefresh).size();
        auto renewal = std::make_shared<Renewal>();
        test::detail::capture(login().refreshSessionHolding(token), renewal);
        m_heldRenewals.append(renewal);
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kRefresh).size() == sent + 1; }, "the renewal sent"));
    }

    void openSite(const QString& companyToken, const char* sandbox)
    {
        runTask(login().pickSiteAndInitPbx(companyToken, QString::fromLatin1(sandbox)));
        waitForSignIns();
        ASSERT_TRUE(login().isSiteLoggedIn());
        ASSERT_EQ(server.sessionOf(login().siteState()->token)->sandbox, sandbox);
        waitForLogo();
    }

    // The logo fetched with a new token is in before the token is renewed (the held renewals run
    // on as tasks of their own).
    void waitForLogo()
    {
        ASSERT_TRUE(waitFor([&] { return detachedTasksRunning() == m_heldRenewals.size(); }, "the logo fetch to end"));
    }

    // A call through the refresh wrapper with `token`, whose first request is refused; the held
    // renewals are answered once the refusal was handled. `headers` is the call's.
    std::shared_ptr<Call> refusedCall(const QString& token, Headers& headers)
    {
        server.unauthorizedOnce("GET", kLogo);
        headers = ApiUtils::getAuthorizationHeader(token);
        const auto call = [](QString domain, Headers sent, bool) {
            return ApiUtils::get(domain, QStringLiteral("custom/getLogo"),
                                 GetOptions(std::move(sent)).withResponseType(APIResponseType::bytes));
        };
        auto outcome = std::make_shared<Call>();
        test::detail::capture(SessionApi::callWithRefresh(container, call, headers), outcome);
        EXPECT_TRUE(
            waitFor([&] { return console.contains(QStringLiteral("APIUtils (custom/getLogo): need_token_refresh")); },
                    "the refusal"));
        processEvents();
        server.releaseHeld();
        EXPECT_TRUE(waitFor([&] { return outcome->done; }, "the call to end"));
        for (const auto& renewal : m_heldRenewals)
            EXPECT_TRUE(waitFor([&] { return renewal->done; }, "the renewals in flight to end"));
        return outcome;
    }

    QList<std::shared_ptr<Renewal>> m_heldRenewals;
};

// A call refused with a replaced token while a renewal is under way shares that renewal's
// refusal: its failure is passed on, and nothing is renewed again.
TEST_F(RenewalsInFlight, ARefusedRenewalIsPassedOnToACallRefusedWithAReplacedToken)
{
    signIn(sample::kSiteUser, sample::kSitePassword);
    ASSERT_NO_FATAL_FAILURE(waitForLogo());
    const QString replaced = login().siteState()->token;
    const QString current = renew(replaced);
    server.expireToken(current, true); // its renewal is refused
    ASSERT_NO_FATAL_FAILURE(startHeldRenewal(current));
    server.clearRequests();

    Headers headers;
    const std::shared_ptr<Call> outcome = refusedCall(replaced, headers);
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(failureText(outcome->error), QStringLiteral("APIUtils (public/refreshToken): need_token_refresh"));
    EXPECT_EQ(server.requestsTo(kLogo).size(), 1);
    EXPECT_TRUE(server.requestsTo(kRefresh).isEmpty());
    EXPECT_EQ(login().siteState()->token, current);
}

// Renewals made while building the history: the earlier site's once, the site's three times,
// the company's once.
constexpr int kHistoryRenewals = 5;

class RefusedToken : public RenewalsInFlight, public testing::WithParamInterface<RefusedTokenCase>
{
};

TEST_P(RefusedToken, IsRepeatedOnceWithTheCurrentTokenOrPassedOn)
{
    const RefusedTokenCase& c = GetParam();
    signIn(sample::kCompanyUser, sample::kCompanyPassword);
    const QString company0 = login().companyState()->token;

    ASSERT_NO_FATAL_FAILURE(openSite(company0, sample::kSiteSandbox));
    const QString earlier0 = login().siteState()->token;
    const QString earlier1 = renew(earlier0);
    if (c.renewalsInFlight == 2) {
        ASSERT_NO_FATAL_FAILURE(startHeldRenewal(earlier1));
    }

    // A later site opened: the earlier one's tokens are not this session's.
    ASSERT_NO_FATAL_FAILURE(openSite(company0, sample::kSecondSiteSandbox));
    QStringList site{login().siteState()->token};
    for (int i = 0; i < 3; ++i)
        site.append(renew(site.last()));
    const QString company1 = renew(company0);
    ASSERT_EQ(login().companyState()->token, company1);
    ASSERT_EQ(server.requestsTo(kRefresh).size(), kHistoryRenewals + (c.renewalsInFlight == 2 ? 1 : 0));
    if (c.renewalsInFlight >= 1) {
        ASSERT_NO_FATAL_FAILURE(startHeldRenewal(site.last()));
    }

    const QString carried = [&] {
        switch (c.carried) {
        case Carried::current:
            return site[3];
        case Carried::lastReplaced:
            return site[2];
        case Carried::twoOld:
            return site[1];
        case Carried::threeOld:
            return site[0];
        case Carried::earlierSite:
            return earlier0;
        case Carried::companyReplaced:
            return company0;
        }
        return QString();
    }();
    const qsizetype renewalsBefore = server.requestsTo(kRefresh).size();
    server.clearRequests();
    Headers headers;
    const std::shared_ptr<Call> outcome = refusedCall(carried, headers);
    ASSERT_TRUE(outcome->done);

    const QList<FakeRequest> calls = server.requestsTo(kLogo);
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls[0].bearerToken(), carried);
    if (c.repeated) {
        EXPECT_FALSE(outcome->error);
        const QString current =
            c.carried == Carried::companyReplaced ? login().companyState()->token : login().siteState()->token;
        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls[1].bearerToken(), current);
        EXPECT_EQ(headers.value(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + current);
    } else {
        EXPECT_EQ(calls.size(), 1);
        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(failureText(outcome->error), QStringLiteral("APIUtils (custom/getLogo): need_token_refresh"));
    }
    EXPECT_EQ(renewalsBefore + server.requestsTo(kRefresh).size(), kHistoryRenewals + c.renewals);
    // The later site stays open, and the company session keeps its tokens.
    EXPECT_EQ(server.sessionOf(login().siteState()->token)->sandbox, sample::kSecondSiteSandbox);
    EXPECT_EQ(login().companyState()->token, company1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedToken,
    testing::Values(RefusedTokenCase{"current_none_in_flight", Carried::current, 0, true, 1},
                    RefusedTokenCase{"current_one_in_flight", Carried::current, 1, true, 1},
                    RefusedTokenCase{"current_two_in_flight", Carried::current, 2, true, 2},
                    RefusedTokenCase{"last_replaced_none_in_flight", Carried::lastReplaced, 0, true, 0},
                    RefusedTokenCase{"last_replaced_one_in_flight", Carried::lastReplaced, 1, true, 1},
                    RefusedTokenCase{"last_replaced_two_in_flight", Carried::lastReplaced, 2, true, 2},
                    RefusedTokenCase{"two_old_none_in_flight", Carried::twoOld, 0, true, 0},
                    RefusedTokenCase{"two_old_one_in_flight", Carried::twoOld, 1, true, 1},
                    RefusedTokenCase{"two_old_two_in_flight", Carried::twoOld, 2, true, 2},
                    RefusedTokenCase{"three_old_none_in_flight", Carried::threeOld, 0, true, 0},
                    RefusedTokenCase{"three_old_one_in_flight", Carried::threeOld, 1, true, 1},
                    RefusedTokenCase{"three_old_two_in_flight", Carried::threeOld, 2, true, 2},
                    RefusedTokenCase{"earlier_site_none_in_flight", Carried::earlierSite, 0, false, 0},
                    RefusedTokenCase{"earlier_site_one_in_flight", Carried::earlierSite, 1, false, 1},
                    RefusedTokenCase{"earlier_site_two_in_flight", Carried::earlierSite, 2, false, 2},
                    RefusedTokenCase{"company_replaced_none_in_flight", Carried::companyReplaced, 0, true, 0},
                    RefusedTokenCase{"company_replaced_one_in_flight", Carried::companyReplaced, 1, true, 1},
                    RefusedTokenCase{"company_replaced_two_in_flight", Carried::companyReplaced, 2, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
