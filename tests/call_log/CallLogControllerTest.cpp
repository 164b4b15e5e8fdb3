// The call log holders against the local operator service.
#include "controllers/site/CallLogController.h"
#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/selection/site/CallLogSelectionController.h"
#include "controllers/site/CallLogSearchController.h"
#include "models/CallLog.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorCallLog.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/LocaleKeys.h"
#include "support/MeasuredRun.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"
#include "utils/ApiUtils.h"
#include "utils/FreedMemory.h"
#include "utils/Network.h"
#include "utils/Tasks.h"

#include "PeakMemory.h"

#include <QThreadPool>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using models::CallLog;
using models::CallLogSearchData;

const QString kCdrPath = FakeOperator::apiPath(QStringLiteral("pbx/getCdr"));

class CallLogControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useSampleDomain(server, m_apiUrl, container));
        ASSERT_NO_FATAL_FAILURE(signInToSampleSite(container));
    }

    QList<json::Json>& calls() { return fakeCalls(server, QString::fromLatin1(sample::kSiteSandbox)); }

    // Observes the list (and the search) and waits for the first query to end.
    CallLogController& observeLogs()
    {
        auto& logs = container.get(callLogControllerProvider);
        m_keep.push_back(logs.listen([] {}));
        m_keep.push_back(container.get(callLogSearchControllerProvider).listen([] {}));
        EXPECT_TRUE(waitUntil([&] { return !logs.get().loading; }));
        return logs;
    }

    QStringList shownDates()
    {
        QStringList dates;
        const auto& held = container.get(callLogControllerProvider).get();
        if (held.value)
            for (const CallLog& log : *held.value)
                dates.append(log.callDate);
        return dates;
    }

    // The whole sample period: from the 1st of last month to now.
    static CallLogSearchData everything()
    {
        CallLogSearchData d = CallLogSearchData::Default(FakeOperator::fixedNow());
        d.from = d.from.addMonths(-1);
        d.limit = 2000;
        return d;
    }

    FakeSecureStorage storage;
    FakeOperator server;
    state::Container container;
    ConsoleCapture console;
    NotificationRecorder notifications{container};

private:
    std::vector<state::Subscription> m_keep;
    std::unique_ptr<ScopedEnv> m_apiUrl;
};

TEST_F(CallLogControllerTest, FirstQueryCoversTheMonthFromDayOneAtMidnight)
{
    CallLogController& logs = observeLogs();
    const auto request = server.lastRequestTo(kCdrPath);
    ASSERT_TRUE(request);
    const QDate today = FakeOperator::fixedNow().date();
    const QString monthStart = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
    EXPECT_TRUE(request->query.startsWith(
        ("extended=true&from=" + monthStart + "T00:00:00.000Z&to=" + today.toString(Qt::ISODate) + "T").toUtf8()))
        << request->query.toStdString();
    EXPECT_TRUE(request->query.endsWith("Z&limit=50"));
    EXPECT_EQ(request->bearerToken(), container.get(loginControllerProvider).siteState()->token);
    ASSERT_FALSE(logs.get().error);
    // Newest first, the call of the 1st at 00:10 included, nothing of last month.
    const QStringList dates = shownDates();
    ASSERT_FALSE(dates.isEmpty());
    EXPECT_EQ(dates.last(), monthStart + QStringLiteral(" 00:10:00"));
    for (const QString& date : dates)
        EXPECT_TRUE(date.startsWith(monthStart.left(8))) << date.toStdString();
}

TEST_F(CallLogControllerTest, AFilterReachesTheServerAsOneValue)
{
    calls().append(fakeCall(FakeOperator::fixedNow().addSecs(-60), QStringLiteral("+33612"),
                            QStringLiteral("a&b=c#d é"), QStringLiteral("201"), QString(), QStringLiteral("busy"), 3));
    CallLogController& logs = observeLogs();
    for (const QString& filter : {QStringLiteral("a&b=c#d é"), QStringLiteral("+336"), QStringLiteral("Émile")}) {
        SCOPED_TRACE(filter.toStdString());
        runTask(
            logs.searchAndUpdate(everything().copyWith(std::nullopt, std::nullopt, std::optional<QString>(filter))));
        const auto request = server.lastRequestTo(kCdrPath);
        EXPECT_EQ(request->queryItems().queryItemValue(QStringLiteral("filter"), QUrl::FullyDecoded), filter);
        EXPECT_EQ(logs.get().value->size(), 1);
    }
    runTask(logs.searchAndUpdate(everything().copyWith(std::nullopt, std::nullopt, std::optional<QString>(QString()))));
    EXPECT_FALSE(server.lastRequestTo(kCdrPath)->query.contains("filter"));
    EXPECT_EQ(logs.get().value->size(), calls().size());
}

TEST_F(CallLogControllerTest, AnOlderReplyNeverReplacesANewerOne)
{
    CallLogController& logs = observeLogs();
    server.respondOnce("GET", kCdrPath, FakeResponse::json(json::Json::array()).withDelay(500));
    bool slowDone = false;
    [](CallLogController& l, bool& done) -> QCoro::Task<> {
        co_await l.searchAndUpdate(CallLogSearchData::Default(FakeOperator::fixedNow()));
        done = true;
    }(logs, slowDone);
    ASSERT_TRUE(server.waitForRequests(kCdrPath, 2));
    runTask(logs.searchAndUpdate(everything()));
    const QStringList newer = shownDates();
    EXPECT_EQ(newer.size(), calls().size());
    ASSERT_TRUE(waitUntil([&] { return slowDone; }));
    EXPECT_EQ(shownDates(), newer);
}

// The answer of a search is received and read off the interface thread; however it fails there,
// the failure is reported with the query's path and the rows of the last good answer stay.
TEST_F(CallLogControllerTest, AFailedSearchIsReportedAndKeepsTheRows)
{
    const struct
    {
        const char* name;
        FakeResponse answer;
        const char* reason;
    } cases[] = {
        {"refused", FakeResponse::error(500, QStringLiteral("down")), "Error 500"},
        {"not_json", FakeResponse::text(200, "[{\"datetime_call\":", "application/json"), "): "},
        {"cut_short",
         FakeResponse::text(200, R"([{"datetime_call":"2026-01-01 00:00:00","callerid":"1"}])", "application/json")
             .splitBodyAt({10})
             .endWith(FakeResponse::Ending::Drop),
         "): "},
    };
    observeLogs();
    const QStringList before = shownDates();
    ASSERT_FALSE(before.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notifications.clear();
        const qsizetype from = console.lines().size();
        server.respondOnce("GET", kCdrPath, c.answer);
        container.get(callLogSearchControllerProvider).search();
        ASSERT_TRUE(waitUntil([&] { return !notifications.keys().isEmpty(); }));
        EXPECT_EQ(notifications.keys(), QStringList{"notifications.error"});
        const QString lines = console.lines().mid(from).join(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(
            QStringLiteral("CallLogSearchController.search error : APIUtils (pbx/getCdr?extended=true&from=")))
            << lines.toStdString();
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.reason))) << lines.toStdString();
        EXPECT_EQ(shownDates(), before);
        EXPECT_FALSE(container.get(callLogControllerProvider).get().error);
    }
}

TEST_F(CallLogControllerTest, SearchSendsTheFormsQuery)
{
    observeLogs();
    auto& search = container.get(callLogSearchControllerProvider);
    const QDate day = FakeOperator::fixedNow().date();
    search.set(
        search.get().copyWith(CallLogSearchData::startOfDay(day), CallLogSearchData::endOfDay(day), std::nullopt, 100));
    search.search();
    ASSERT_TRUE(server.waitForRequests(kCdrPath, 2));
    const QString d = day.toString(Qt::ISODate);
    EXPECT_EQ(server.lastRequestTo(kCdrPath)->query,
              ("extended=true&from=" + d + "T00:00:00.000Z&to=" + d + "T23:59:59.999Z&limit=100").toUtf8());
    // The search ends with its answer, not with the service torn down under it.
    EXPECT_TRUE(waitUntil([] { return detachedTasksRunning() == 0; }));
}

TEST_F(CallLogControllerTest, AReplyThatDoesNotReadIsAFailedFirstQuery)
{
    server.respondOnce("GET", kCdrPath, FakeResponse::json(json::parse(std::string_view(R"([{"callerid":"1"}])"))));
    CallLogController& logs = observeLogs();
    ASSERT_TRUE(logs.get().error);
    EXPECT_TRUE(logs.get().error->startsWith(QStringLiteral("APIUtils (pbx/getCdr?")))
        << logs.get().error->toStdString();
    EXPECT_TRUE(logs.get().error->contains(QStringLiteral("[0].datetime_call")));
}

// A reply of nothing but spaces, as long as an answer may be, is refused from its first bytes as a
// reply that is no array, neither received whole nor read to its end as a malformed one.
TEST_F(CallLogControllerTest, AReplyThatOpensWithNoArrayIsRefusedAtItsFirstByte)
{
    server.respondOnce("GET", kCdrPath,
                       FakeResponse::text(200, QByteArray(kMaxJsonAnswerBytes, ' '), "application/json"));
    CallLogController& logs = observeLogs();
    ASSERT_TRUE(logs.get().error);
    EXPECT_TRUE(logs.get().error->startsWith(QStringLiteral("APIUtils (pbx/getCdr?")))
        << logs.get().error->toStdString();
    EXPECT_TRUE(logs.get().error->endsWith(QStringLiteral("): expected an array"))) << logs.get().error->toStdString();
}

struct UnopenedReply
{
    const char* name;
    QByteArray head; // sent first, then spaces without end
};

std::ostream& operator<<(std::ostream& os, const UnopenedReply& c)
{
    return os << c.name;
}

class CallLogUnopenedReplyTest : public CallLogControllerTest, public testing::WithParamInterface<UnopenedReply>
{
};

// A reply whose first bytes hold no opening bracket is refused from them: the reading stops there,
// not at the answer's size limit.
TEST_P(CallLogUnopenedReplyTest, IsRefusedWithoutWaitingForTheRest)
{
    // What loopback socket buffers and the receiving thread may hold beyond what was read.
    constexpr qint64 kInFlightBytes = 16ll * 1024 * 1024;
    const FakeResponse reply =
        FakeResponse::text(200, GetParam().head, "application/json").repeat(QByteArray(64 * 1024, ' '));
    server.respondOnce("GET", kCdrPath, reply);
    CallLogController& logs = observeLogs();
    ASSERT_TRUE(logs.get().error);
    EXPECT_TRUE(logs.get().error->startsWith(QStringLiteral("APIUtils (pbx/getCdr?")))
        << logs.get().error->toStdString();
    EXPECT_TRUE(logs.get().error->endsWith(QStringLiteral("): expected an array"))) << logs.get().error->toStdString();
    EXPECT_LE(*reply.sentBytes, kInFlightBytes);
}

INSTANTIATE_TEST_SUITE_P(Table, CallLogUnopenedReplyTest,
                         testing::Values(UnopenedReply{"spaces", ""}, UnopenedReply{"an_object", " \n{"},
                                         UnopenedReply{"a_word_after_a_byte_order_mark", "\xEF\xBB\xBFnull"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply refused past its size limit lets go of what it received, and the memory is given back:
// the resident size comes back to within a few MiB of what it was before.
TEST_F(CallLogControllerTest, AReplyRefusedForItsSizeGivesItsMemoryBack)
{
    if (kUnderSanitizers)
        GTEST_SKIP() << "the sanitizers' own memory hides the console's";
    FreedMemory::setUp();
    CallLogController& logs = observeLogs();
    const auto refusedReply = [this, &logs] {
        // No length is announced: the reply is refused once it passes the limit.
        server.respondOnce(
            "GET", kCdrPath,
            FakeResponse::text(200, "[", "application/json").repeat(QByteArray(64 * 1024, ' '), kMaxJsonAnswerBytes));
        const int givenBack = FreedMemory::givenBackCount();
        QString error;
        try {
            runTask(logs.searchAndUpdate(everything()));
        } catch (const ApiError& e) {
            error = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(error.endsWith(answerTooLarge(kMaxJsonAnswerBytes))) << error.toStdString();
        EXPECT_TRUE(waitUntil([&] { return FreedMemory::givenBackCount() > givenBack; }));
        QThreadPool::globalInstance()->waitForDone();
    };
    refusedReply(); // sets up what any large reply uses: the buffers of the server and of the threads
    const qint64 before = statusKb("VmRSS:");
    refusedReply();
    const qint64 after = statusKb("VmRSS:");
    EXPECT_LE(after - before, 4 * 1024) << "before " << before << " KiB, after " << after << " KiB";
}

TEST_F(CallLogControllerTest, SelectingTheSameCallAgainClosesTheDetail)
{
    CallLogController& logs = observeLogs();
    const CallLog first = logs.get().value->at(0);
    const CallLog second = logs.get().value->at(1);
    CallLog sameCall = first;
    sameCall.status = QStringLiteral("other"); // same date, caller and destination
    auto& selection = container.get(callLogSelectionControllerProvider);
    const auto keep = selection.listen([] {});
    struct Step
    {
        CallLog pick;
        bool selected;
    };
    for (const Step& step :
         {Step{first, true}, Step{second, true}, Step{first, true}, Step{sameCall, false}, Step{second, true}}) {
        selection.selectCallLog(step.pick);
        EXPECT_EQ(selection.hasSelection(), step.selected);
        if (step.selected) {
            EXPECT_EQ(selection.get()->compareTo(step.pick), 0);
        }
    }
}

TEST(CallLogLocaleTest, TheKeysOfTheRecordsExist)
{
    QStringList keys{QStringLiteral("shared.anonymous"), QStringLiteral("file_picker.select_file"),
                     QStringLiteral("notifications.error")};
    for (int level = 0; level < 4; ++level)
        keys.append(CallLog::getLabel(level));
    expectInEveryLanguage(keys);
}

} // namespace
} // namespace halix::test
