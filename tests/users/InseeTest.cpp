/*
 * Checks the commune search: the department codes, the address built from HALIX_COMMUNE_URL, and
 * what InseeController sends and keeps, against a local fake server. The fixture starts the server
 * first, because the variable is set to the address the server then reports. Tests run a search or
 * load to its end with runTask, then read the requests the server recorded and the results the
 * controller holds.
 */
#include "controllers/site/users/InseeController.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/RunTask.h"
#include "support/ScopedEnv.h"
#include "utils/ApiUtils.h"
#include "utils/Network.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using models::InseeData;

TEST(InseeRecords, DisplayTextAndDepartments)
{
    EXPECT_EQ((InseeData{"75056", "Paris"}).toString(), "Paris (75056)");
    const QStringList codes = InseeController::departmentCodes();
    // The parts in order are the empty entry, 01 to 19, then 2A and 2B, then 76 codes from 20 on,
    // then the last six, 104 in all. With the empty entry at index 0, "19" sits at index 19, which
    // is why the slice below starts there.
    EXPECT_EQ(codes.size(), 1 + 19 + 2 + 76 + 6);
    EXPECT_EQ(codes.first(), "");
    EXPECT_EQ(codes[1], "01");
    EXPECT_EQ(codes.mid(19, 4), (QStringList{"19", "2A", "2B", "20"}));
    EXPECT_EQ(codes.last(), "976");
}

TEST(InseeAddress, SettingMustBeHttpsOrLoopback)
{
    struct Case
    {
        const char* setting;
        const char* expected; // empty: refused
    };
    // The ampersand must come out as %26, or "b c" would start a new query item. The setting with
    // a trailing slash must not give a double slash before communes. Plain http passes for the
    // loopback host and is refused for a named one.
    const Case cases[] = {
        {nullptr, "https://geo.api.gouv.fr/communes/?nom=a%26b%20c"},
        {"http://127.0.0.1:9000", "http://127.0.0.1:9000/communes/?nom=a%26b%20c"},
        {"https://geo.example/", "https://geo.example/communes/?nom=a%26b%20c"},
        {"http://geo.example", ""},
        {"ftp://127.0.0.1", ""},
    };
    for (const auto& c : cases) {
        ScopedEnv env("HALIX_COMMUNE_URL", c.setting ? std::optional<QByteArray>(c.setting) : std::nullopt);
        if (*c.expected)
            EXPECT_EQ(InseeController::searchUrl("a&b c", "").toString(QUrl::FullyEncoded), c.expected) << c.setting;
        else
            EXPECT_THROW(InseeController::searchUrl("a&b c", ""), std::invalid_argument) << c.setting;
    }
}

class InseeServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The network manager is shared beyond this fixture, so its cached connections are dropped
        // before a new server starts; a connection kept open from an earlier test is then not used
        // again.
        sharedNetworkManager().clearConnectionCache();
        ASSERT_TRUE(server.listen());
        m_url = std::make_unique<ScopedEnv>("HALIX_COMMUNE_URL", server.baseUrl().toString().toUtf8());
        m_keep = insee().listen([] {});
    }
    InseeController& insee() { return container.get(inseeControllerProvider); }
    QStringList names()
    {
        QStringList out;
        for (const auto& c : insee().get())
            out.append(c.toString());
        return out;
    }

    FakeOperator server;
    state::Container container;
    ConsoleCapture console;

private:
    // Members are destroyed in reverse order, so the subscription and the variable's guard go
    // before the container and the server they depend on.
    std::unique_ptr<ScopedEnv> m_url;
    state::Subscription m_keep;
};

TEST_F(InseeServiceTest, ShortSearchesSendNothing)
{
    for (const char* text : {"", "a", "ab"})
        EXPECT_FALSE(runTask(insee().search(text, "75"))) << text;
    EXPECT_TRUE(server.requestsTo("/communes/").isEmpty());
    // Three characters are the least that send a request: "ab" above leaves the server's list
    // empty, "abc" adds exactly one entry.
    EXPECT_TRUE(runTask(insee().search("abc", "")));
    EXPECT_EQ(server.requestsTo("/communes/").size(), 1);
}

TEST_F(InseeServiceTest, QueryCarriesTheNameAndTheChosenDepartmentOnly)
{
    EXPECT_TRUE(runTask(insee().loadData("Saint", "")));
    EXPECT_EQ(names(), (QStringList{"Saint-Denis (97411)", "Saint-Denis (93066)"}));
    auto request = server.lastRequestTo("/communes/");
    ASSERT_TRUE(request);
    // An empty department leaves codeDepartement out of the query altogether, instead of sending
    // it with no value.
    EXPECT_EQ(request->query, "nom=Saint");
    EXPECT_FALSE(request->hasHeader("Authorization"));

    EXPECT_TRUE(runTask(insee().loadData("a&b c", "2A")));
    request = server.lastRequestTo("/communes/");
    EXPECT_EQ(request->query, "nom=a%26b%20c&codeDepartement=2A");
    EXPECT_EQ(request->queryItems().queryItemValue("nom", QUrl::FullyDecoded), "a&b c");
    EXPECT_TRUE(insee().get().isEmpty()) << "an empty answer empties the results";
}

TEST_F(InseeServiceTest, ALateAnswerOfAnOlderSearchIsDropped)
{
    // Holds back the answer for Lyon, so that the one for Nantes arrives first although it was
    // asked for later.
    server.delay("GET", "/communes/", 400, 1);
    auto first = insee().loadData("Lyon", "");
    auto second = insee().loadData("Nantes", "");
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_EQ(names(), QStringList{"Nantes (44109)"});
    // The overtaken load ends with false and no exception, and it must not put Lyon in place of
    // the newer result.
    EXPECT_FALSE(runTask(std::move(first)));
    EXPECT_EQ(names(), QStringList{"Nantes (44109)"});
}

TEST_F(InseeServiceTest, AFailureKeepsTheResults)
{
    // Fills the results first, so that there is something a failure could wrongly clear.
    ASSERT_TRUE(runTask(insee().loadData("Bastia", "")));
    server.respondOnce("GET", "/communes/", FakeResponse::error(500, "down"));
    try {
        runTask(insee().loadData("Paris", ""));
        ADD_FAILURE() << "no failure";
    } catch (const ApiError& e) {
        EXPECT_TRUE(e.text().startsWith("APIUtils (communes/?nom=Paris): Error 500 - ")) << e.text().toStdString();
    }
    EXPECT_EQ(names(), QStringList{"Bastia (2B033)"});

    // This answer is valid JSON but an object where a list is expected. It must count as a failure
    // and not as an empty list, which would clear Bastia.
    server.respondOnce("GET", "/communes/", FakeResponse::json({{"nom", "x"}}));
    EXPECT_THROW(runTask(insee().loadData("Paris", "")), ApiError) << "an object is not a list";
    EXPECT_EQ(names(), QStringList{"Bastia (2B033)"});
}

} // namespace
} // namespace halix::test
