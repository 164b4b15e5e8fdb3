// A secret a peer sends in pieces, one piece a failure or an event, is never printed in enough of
// them in a row to read it back: the console's lines, taken in order, never show 16 consecutive
// characters of the session's token nor the whole typed password. The pieces go through the
// console's real paths: the call log's search refused by the server (its body printed once, the
// lines that report the failure after it naming its status), and the assistant's event stream
// (its events read field by field, the answer as one text).
#include "BackendFixture.h"

#include "controllers/site/CallLogSearchController.h"
#include "controllers/velmira/AIController.h"
#include "support/SampleSiteSession.h"
#include "utils/SSEClient.h"
#include "utils/SessionSecrets.h"
#include "utils/Tasks.h"

#include <QRegularExpression>

namespace halix::test {
namespace {

const QString kToken = QStringLiteral("2497fb0be64a464ef94d1850bb2a1de96fa1ec2bce98267c");
const QString kPassword = QStringLiteral("Tr0ub4dor&3-Horse!x9");

enum class Route {
    callLog,            // the search's failure, the piece as the body
    callLogStatuses,    // the same, each piece with another status
    callLogOtherHeads,  // the same, lines of other sources between the pieces
    answerThenFields,   // events, the piece in "answer" with fields after it
    answerLast,         // events, the piece in "answer" as the last field
    eventsOtherBetween, // events without an answer and lines of other sources between the pieces
};

struct Row
{
    const char* name;
    Route route;
};

const Row kRows[] = {
    {"call_log", Route::callLog},
    {"call_log_other_statuses", Route::callLogStatuses},
    {"call_log_other_heads_between", Route::callLogOtherHeads},
    {"event_answer_then_fields", Route::answerThenFields},
    {"event_answer_last", Route::answerLast},
    {"events_with_others_between", Route::eventsOtherBetween},
};

struct Secret
{
    const char* name;
    QString value;
    // How many of its characters in a row a reader must not see.
    qsizetype readable;
};

const Secret kSecrets[] = {{"token", kToken, 16}, {"password", kPassword, kPassword.size()}};

const qsizetype kPieceSizes[] = {1, 2, 4, 8, 15};

using Case = std::tuple<Row, Secret, qsizetype>;

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const Row& row : kRows)
        for (const Secret& secret : kSecrets)
            for (const qsizetype size : kPieceSizes)
                all.emplace_back(row, secret, size);
    return all;
}

bool isEventRoute(Route route)
{
    return route == Route::answerThenFields || route == Route::answerLast || route == Route::eventsOtherBetween;
}

QByteArray eventWith(const QString& piece, Route route)
{
    json::Json event = json::Json::object();
    event["messageType"] = 1;
    if (route == Route::answerLast)
        event["dialplanName"] = "DialPlan1";
    event["answer"] = piece.toStdString();
    if (route != Route::answerLast) {
        event["dialog"] = nullptr;
        event["dialplanName"] = "DialPlan1";
    }
    return "data: " + json::dump(event) + "\n\n";
}

// Where a printed line shows a piece: the body of a refused request, or an event's answer.
std::optional<QString> pieceShownBy(const QString& line)
{
    static const QRegularExpression refused(QStringLiteral("[Ee]rror \\d{3} - (.*)$"));
    if (const QRegularExpressionMatch match = refused.match(line); match.hasMatch())
        return match.captured(1);
    const QString head = QStringLiteral("Event data Data: ");
    if (!line.startsWith(head))
        return std::nullopt;
    try {
        const json::Json event = json::parse(line.mid(head.size()).toUtf8());
        if (event.contains("answer") && event["answer"].is_string())
            return json::toQString(event["answer"].get<std::string>());
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

class SecretPieces : public BackendTest, public testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(signInToSampleSite(container));
    }

    // Sends one piece through the route; gives the lines it printed.
    QStringList send(Route route, const QString& piece, qsizetype index)
    {
        const qsizetype before = console.lines().size();
        if (isEventRoute(route)) {
            QByteArray body = eventWith(piece, route);
            if (route == Route::eventsOtherBetween)
                body = "data: {\"messageType\":3,\"dialplanName\":\"DialPlan1\",\"moduleType\":\"Wait\"}\n\n" + body +
                       "data: {\"messageType\":2,\"sessionId\":\"s-1\",\"dialplanName\":\"DialPlan1\"}\n\n";
            stream(body);
        } else {
            // Each piece its own status when asked: 400 to 599, but 401 (a refresh) and 407 (a proxy).
            int status = route == Route::callLogStatuses ? 402 + int(index % 190) : 500;
            if (status == 407)
                status = 400;
            server.respondOnce("GET", api("pbx/getCdr"), FakeResponse::text(status, piece.toUtf8(), "text/plain"));
            container.get(callLogSearchControllerProvider).search();
            EXPECT_TRUE(waitUntil([] { return detachedTasksRunning() == 0; }));
        }
        if (route == Route::callLogOtherHeads || route == Route::eventsOtherBetween) {
            Console::write(QStringLiteral("Erreur lors de login() "), QStringLiteral("Réponse 503"));
            Console::write(QStringLiteral("Velmira stream: 2 more events not written to the console"));
        }
        return console.lines().mid(before);
    }

    // Streams `body` as the answer of one assistant request and waits until it ended.
    void stream(const QByteArray& body)
    {
        server.respondOnce("POST", FakeOperator::apiPath(QStringLiteral("velmira/createOrUpdateDialplan")),
                           FakeResponse::text(200, body, "text/event-stream"));
        std::unique_ptr<SSESubscription> subscription = SSEClient::subscribeToSSE(
            json::Json::object(), {{QStringLiteral("Accept"), QStringLiteral("text/event-stream")}},
            server.apiUrl(QStringLiteral("velmira/createOrUpdateDialplan")).toString());
        AIController::watchStream(container, *subscription, QStringLiteral("DialPlan1"));
        EXPECT_TRUE(waitUntil([&] { return !subscription->isActive(); }));
        subscription.reset();
        processEvents();
    }
};

TEST_P(SecretPieces, AreNeverPrintedEnoughInARowToReadTheSecret)
{
    const auto& [row, secret, size] = GetParam();
    SessionSecrets::set(this, {kToken, kPassword});
    // The pieces a reader reads in a row: a piece not shown ends the run.
    QString run;
    qsizetype longestRun = 0;
    qsizetype shown = 0;
    for (qsizetype at = 0, index = 0; at < secret.value.size(); at += size, ++index) {
        const QString piece = secret.value.mid(at, size);
        const QStringList lines = send(row.route, piece, index);
        const bool seen =
            std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return pieceShownBy(line) == piece; });
        run = seen ? run + piece : QString();
        longestRun = std::max(longestRun, run.size());
        shown += seen ? 1 : 0;
        // The piece's body stands in one line at most.
        const qsizetype repeated =
            std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return pieceShownBy(line) == piece; });
        EXPECT_LE(repeated, 1) << lines.join(QLatin1Char('\n')).toStdString();
    }
    SessionSecrets::set(this, {});
    RecordProperty("longest_run", int(longestRun));
    RecordProperty("pieces_shown", int(shown));
    EXPECT_LT(longestRun, secret.readable) << console.all().toStdString();
    // Pieces that complete nothing are still printed.
    EXPECT_GT(shown, 0) << console.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, SecretPieces, testing::ValuesIn(cases()), [](const testing::TestParamInfo<Case>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_pieces_of_" +
           std::to_string(std::get<2>(info.param));
});

} // namespace
} // namespace halix::test
