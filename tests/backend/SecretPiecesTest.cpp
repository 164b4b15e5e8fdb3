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
    escapedKey,         // events, the piece under "answer" written with an escape
    changingKeys,       // events, each piece under a key of its own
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
    {"event_answer_key_escaped", Route::escapedKey},
    {"events_each_piece_its_own_key", Route::changingKeys},
};

struct Secret
{
    const char* name;
    QString value;
};

// How many of a secret's characters a reader may see at most: fewer than any piece of it that
// finds it.
constexpr qsizetype kMostShown = 15;

const Secret kSecrets[] = {{"token", kToken}, {"password", kPassword}};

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
    return route != Route::callLog && route != Route::callLogStatuses && route != Route::callLogOtherHeads;
}

QByteArray eventWith(const QString& piece, Route route, qsizetype index)
{
    json::Json event = json::Json::object();
    event["messageType"] = 1;
    if (route == Route::answerLast)
        event["dialplanName"] = "DialPlan1";
    const std::string key = route == Route::changingKeys ? "a" + std::to_string(index) : "answer";
    event[key] = piece.toStdString();
    if (route != Route::answerLast) {
        event["dialog"] = nullptr;
        event["dialplanName"] = "DialPlan1";
    }
    QByteArray data = json::dump(event);
    if (route == Route::escapedKey)
        data.replace("\"answer\"", "\"\\u0061nswer\"");
    return "data: " + data + "\n\n";
}

// Where a printed line shows a piece: the body of a refused request, or an event's value.
std::optional<QString> pieceShownBy(const QString& line, qsizetype index)
{
    static const QRegularExpression refused(QStringLiteral("[Ee]rror \\d{3} - (.*)$"));
    if (const QRegularExpressionMatch match = refused.match(line); match.hasMatch())
        return match.captured(1);
    const QString head = QStringLiteral("Event data Data: ");
    if (!line.startsWith(head))
        return std::nullopt;
    try {
        const json::Json event = json::parse(line.mid(head.size()).toUtf8());
        for (const std::string& key : {std::string("answer"), "a" + std::to_string(index)})
            if (event.contains(key) && event[key].is_string())
                return json::toQString(event[key].get<std::string>());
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
            QByteArray body = eventWith(piece, route, index);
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
    // The characters of the secret a reader reads, and the most of them in a row.
    qsizetype shownChars = 0;
    QString run;
    qsizetype longestRun = 0;
    for (qsizetype at = 0, index = 0; at < secret.value.size(); at += size, ++index) {
        const QString piece = secret.value.mid(at, size);
        const QStringList lines = send(row.route, piece, index);
        // The piece stands in one line at most: a failure's body is printed once.
        const qsizetype showing = std::count_if(
            lines.begin(), lines.end(), [&](const QString& line) { return pieceShownBy(line, index) == piece; });
        EXPECT_LE(showing, 1) << lines.join(QLatin1Char('\n')).toStdString();
        shownChars += showing > 0 ? piece.size() : 0;
        run = showing > 0 ? run + piece : QString();
        longestRun = std::max(longestRun, run.size());
    }
    SessionSecrets::set(this, {});
    RecordProperty("characters_shown", int(shownChars));
    RecordProperty("longest_run", int(longestRun));
    // Once a piece completes a secret, the pieces that go on with it are withheld too.
    EXPECT_LE(shownChars, kMostShown) << console.all().toStdString();
    // Pieces that complete nothing are printed.
    EXPECT_GT(shownChars, 0) << console.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, SecretPieces, testing::ValuesIn(cases()), [](const testing::TestParamInfo<Case>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_pieces_of_" +
           std::to_string(std::get<2>(info.param));
});

} // namespace
} // namespace halix::test
