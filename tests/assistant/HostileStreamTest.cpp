// Streams a hostile server could send: each ends in the assistant's error process with a clear
// console line, the client stops reading at its caps, no console line is long or shows a
// PIN, and the dialplan stays as it was.
#include "assistant/AssistantFixture.h"

#include "i18n/Translation.h"
#include "support/EnglishTable.h"
#include "utils/Console.h"
#include "utils/SSEClient.h"

#include <QTimer>

namespace halix::test {
namespace {

constexpr qint64 kMiB = 1024 * 1024;
// What loopback socket buffers and the client's read buffer may hold beyond what it parsed.
constexpr qint64 kInFlightBytes = 16 * kMiB;

// Short limits for the case that tests one, generous ones for the others (a machine slowed
// down by sanitizers must not meet them before the cap a case is about); all grow by the build's
// slowdown.
constexpr int kShortLimitMs = 300 * kSlowdown;
constexpr int kShortDurationMs = 1500 * kSlowdown;
constexpr int kGenerousLimitMs = 20000 * kSlowdown;
constexpr int kGenerousDurationMs = 60000 * kSlowdown;

SSELimits limits(int headMs, int silenceMs, int durationMs)
{
    SSELimits limits;
    limits.headTimeoutMs = headMs;
    limits.silenceTimeoutMs = silenceMs;
    limits.maxDurationMs = durationMs;
    return limits;
}

const SSELimits kGenerous = limits(kGenerousLimitMs, kGenerousLimitMs, kGenerousDurationMs);

// A limit as the stream's failure names it, in seconds.
QString seconds(int ms)
{
    return QString::number(ms / 1000.0);
}

// An event whose data is cut off inside a proposal holding a conference PIN.
QByteArray malformedEventWithPin()
{
    return R"(data: {"messageType": 4, "answer": "{\"name\":\"DialPlan1\",\"modules\":[{\"ModuleType\":)"
           R"(\"Conference\",\"name\":\"Module5\",\"Pin\":\"739184\",\"ConferenceNumber\":\"7)"
           "\n\n";
}

struct HostileStream
{
    const char* name;
    FakeResponse response;
    QString consoleLine; // the clear line the failure leaves
    qint64 maxSentBytes; // what the server got to send before the client stopped (0: unchecked)
    int requests;        // both tries reach the server when the stream never opens
    SSELimits limits = kGenerous;
};

class HostileStreamTest : public AssistantTest, public testing::WithParamInterface<HostileStream>
{
};

TEST_P(HostileStreamTest, EndsInTheErrorProcessWithBoundedReadingAndShortLines)
{
    const HostileStream& c = GetParam();
    EnglishTable english;
    ai().setStreamLimits(c.limits);
    const Dialplan before = *selection().selectedDialplan();
    const QByteArray documentBefore = document().toBytes();
    *c.response.sentBytes = 0;
    server.respond("POST", streamPath(), c.response);

    send(QStringLiteral("please"));
    ASSERT_TRUE(waitUntil([&] { return status().errorMode; })) << console.all().toStdString();
    EXPECT_FALSE(status().isWaiting);
    EXPECT_EQ(status().displayText, getTranslation(QStringLiteral("velmira.error_message")));
    EXPECT_FALSE(velmira().hasStream());
    EXPECT_TRUE(console.contains(c.consoleLine)) << console.all().toStdString();

    // The last good state stays.
    EXPECT_EQ(*selection().selectedDialplan(), before);
    EXPECT_EQ(document().toBytes(), documentBefore);
    EXPECT_FALSE(status().dialplanPropositionMode);
    EXPECT_EQ(server.requestsTo(streamPath()).size(), c.requests);

    // Bounded: the client stopped reading soon after its cap.
    if (c.maxSentBytes > 0) {
        processEvents();
        EXPECT_LE(*c.response.sentBytes, c.maxSentBytes);
    }
    const qsizetype longest = Console::kMaxShownChars;
    for (const QString& line : console.lines())
        EXPECT_LE(line.size(), longest) << line.left(80).toStdString();
    EXPECT_FALSE(console.contains(QStringLiteral("739184"))) << "the PIN of a malformed event";
}

const QByteArray kProgress = velmiraEvent(1, QStringLiteral("DialPlan1"), QStringLiteral("working"));

INSTANTIATE_TEST_SUITE_P(
    Streams, HostileStreamTest,
    testing::Values(
        HostileStream{"endless_line",
                      FakeResponse::text(200, ": ", "text/event-stream").repeat(QByteArray(64 * 1024, 'x'), -1, 1),
                      QStringLiteral("SSEClient error 1 : a line of the stream is longer than 1048576 characters"),
                      SSEParser::kMaxLineChars + kInFlightBytes, 1},
        HostileStream{"endless_data_line",
                      FakeResponse::text(200, "data: ", "text/event-stream").repeat(QByteArray(64 * 1024, 'x'), -1, 1),
                      QStringLiteral("SSEClient error 1 : an event of the stream is longer than 8388608 characters"),
                      SSEParser::kMaxEventChars + kInFlightBytes, 1},
        HostileStream{"endless_event",
                      FakeResponse::text(200, "", "text/event-stream")
                          .repeat(("data: " + QByteArray(1000, 'x') + "\n").repeated(64), -1, 1),
                      QStringLiteral("SSEClient error 1 : an event of the stream is longer than 8388608 characters"),
                      SSEParser::kMaxEventChars + kInFlightBytes, 1},
        HostileStream{"silent_after_head",
                      FakeResponse::text(200, kProgress, "text/event-stream").endWith(FakeResponse::Ending::KeepOpen),
                      QStringLiteral("SSEClient error 1 : the stream was silent for %1 s").arg(seconds(kShortLimitMs)),
                      0, 1, limits(kGenerousLimitMs, kShortLimitMs, kGenerousDurationMs)},
        HostileStream{"no_head", FakeResponse::text(200, kProgress, "text/event-stream").withDelay(600000),
                      QStringLiteral("SSEClient error 2 : no answer within %1 s").arg(seconds(kShortLimitMs)), 0, 2,
                      limits(kShortLimitMs, kGenerousLimitMs, kGenerousDurationMs)},
        HostileStream{
            "endless_small_events", FakeResponse::text(200, "", "text/event-stream").repeat(kProgress, -1, 5),
            QStringLiteral("SSEClient error 1 : the stream did not end within %1 s").arg(seconds(kShortDurationMs)), 0,
            1, limits(kGenerousLimitMs, kGenerousLimitMs, kShortDurationMs)},
        HostileStream{
            "large_events_without_proposal",
            FakeResponse::text(200, "", "text/event-stream")
                .repeat(velmiraEvent(2, QStringLiteral("DialPlan1"), QString(kMiB / 2, QLatin1Char('y'))), 8 * kMiB),
            QStringLiteral("the stream ended without a proposal"), 0, 1},
        HostileStream{"malformed_event_with_pin", FakeResponse::text(200, malformedEventWithPin(), "text/event-stream"),
                      QStringLiteral("Velmira event ignored: "), 0, 1}),
    [](const testing::TestParamInfo<HostileStream>& info) { return std::string(info.param.name); });

// Floods a stream may hold: the console gets a few lines, not one per line or event, the window
// turns while the flood is read (each turn reads and delivers a bounded share of it), and the
// stream ends with a clear error. How long a turn takes is measured in bench_hostile_peers.
struct StreamFlood
{
    const char* name;
    QByteArray piece; // sent again and again
    qint64 bytes;
    QString consoleLine;
};

std::ostream& operator<<(std::ostream& os, const StreamFlood& c)
{
    return os << c.name;
}

class StreamFloodTest : public AssistantTest, public testing::WithParamInterface<StreamFlood>
{
};

TEST_P(StreamFloodTest, KeepsTheWindowLiveAndTheConsoleShort)
{
    const StreamFlood& c = GetParam();
    server.respond("POST", streamPath(), FakeResponse::text(200, "", "text/event-stream").repeat(c.piece, c.bytes));
    const qsizetype linesBefore = console.lines().size();

    std::unique_ptr<SSESubscription> stream = SSEClient::subscribeToSSE(
        json::Json::object(), {{QStringLiteral("Accept"), QStringLiteral("text/event-stream")}},
        server.apiUrl(QStringLiteral("velmira/createOrUpdateDialplan")).toString(), kGenerous);
    AIController::watchStream(container, *stream, selectedName());
    // A timer due at every turn of the window: what the stream read and delivered between two of
    // its ticks is one turn's share.
    int eventsThisTurn = 0;
    int mostEventsInATurn = 0;
    qint64 readAtTick = 0;
    qint64 mostReadInATurn = 0;
    int turns = 0;
    QObject::connect(stream.get(), &SSESubscription::event,
                     [&] { mostEventsInATurn = std::max(mostEventsInATurn, ++eventsThisTurn); });
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++turns;
        eventsThisTurn = 0;
        mostReadInATurn = std::max(mostReadInATurn, stream->bodyBytes() - readAtTick);
        readAtTick = stream->bodyBytes();
    });
    tick.start();
    ASSERT_TRUE(waitUntil([&] { return !stream->isActive(); })) << console.all().right(2000).toStdString();
    tick.stop();

    EXPECT_TRUE(console.contains(c.consoleLine)) << console.all().right(2000).toStdString();
    EXPECT_LE(console.lines().size() - linesBefore, 20) << console.all().right(2000).toStdString();
    EXPECT_GT(turns, 1);
    EXPECT_LE(mostEventsInATurn, SSESubscription::kEventsPerTurn);
    EXPECT_LE(mostReadInATurn, SSESubscription::kReadSlicesPerTurn * SSESubscription::kReadSliceBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Floods, StreamFloodTest,
    testing::Values(
        StreamFlood{
            "unknown_field_lines", QByteArray("foo: bar\n").repeated(4096), 10 * kMiB,
            QStringLiteral("SSEClient error 1 : the stream sent more than 1048576 characters without an event")},
        StreamFlood{"tiny_bad_events", QByteArray("data:x\n\n").repeated(4096), 2 * kMiB,
                    QStringLiteral("Error subscribe : 100 of the stream's 100 events are not assistant events")},
        StreamFlood{"many_data_lines", ("data: " + QByteArray(58, 'x') + "\n").repeated(1024), 10 * kMiB,
                    QStringLiteral("SSEClient error 1 : an event of the stream is longer than 8388608 characters")}),
    [](const testing::TestParamInfo<StreamFlood>& info) { return std::string(info.param.name); });

// Peers that keep a stream busy or quiet without breaking a cap: the stream holds little at a
// time however fast the peer sends, writes a few console lines and counts the others in one
// summary line, and ends only when most of its events are not assistant events. Each peer sends
// its body at once and keeps the answer open.
struct StreamPeer
{
    const char* name;
    QByteArray body;
    qint64 events; // the events in the body
    bool ends;
    QString consoleLine;
};

std::ostream& operator<<(std::ostream& os, const StreamPeer& c)
{
    return os << c.name;
}

class StreamPeerTest : public AssistantTest, public testing::WithParamInterface<StreamPeer>
{
};

// The most a stream may hold at once: what the network layer reads ahead, and one slice parsed
// into events not delivered yet.
constexpr qint64 kMaxBufferedBytes = 256 * 1024;
// The lines of one stream: its opening, its first events (one over the budget at most), the
// summary of the others, and its failure (two lines).
constexpr qsizetype kMaxStreamLines = AIController::kConsoleLinesPerStream + 5;

TEST_P(StreamPeerTest, HoldsLittleWritesLittleAndEndsOnlyWhenMostEventsAreUnusable)
{
    const StreamPeer& c = GetParam();
    server.respond("POST", streamPath(),
                   FakeResponse::text(200, c.body, "text/event-stream").endWith(FakeResponse::Ending::KeepOpen));
    const qsizetype linesBefore = console.lines().size();

    std::unique_ptr<SSESubscription> stream = SSEClient::subscribeToSSE(
        json::Json::object(), {{QStringLiteral("Accept"), QStringLiteral("text/event-stream")}},
        server.apiUrl(QStringLiteral("velmira/createOrUpdateDialplan")).toString(), kGenerous);
    qint64 events = 0;
    qint64 mostBuffered = 0;
    QObject::connect(stream.get(), &SSESubscription::event, [&] {
        ++events;
        mostBuffered = std::max(mostBuffered, stream->bufferedBytes());
    });
    AIController::watchStream(container, *stream, selectedName());
    ASSERT_TRUE(waitUntil([&] { return !stream->isActive() || events == c.events; }))
        << events << " events of " << c.events;
    processEvents();

    EXPECT_EQ(stream->isActive(), !c.ends) << console.all().right(2000).toStdString();
    if (!c.ends) {
        EXPECT_EQ(events, c.events);
    }
    EXPECT_LE(mostBuffered, kMaxBufferedBytes);
    // A living stream writes its summary when it goes.
    stream.reset();
    processEvents();
    EXPECT_LE(console.lines().size() - linesBefore, kMaxStreamLines) << console.all().right(2000).toStdString();
    EXPECT_TRUE(console.contains(c.consoleLine)) << console.all().right(2000).toStdString();
    // An event's line ends with it: no empty line follows.
    for (const QString& line : console.lines())
        EXPECT_FALSE(line.endsWith(QLatin1Char('\n'))) << line.toStdString();
}

const qint64 kFloodEvents = 4 * kMiB / kProgress.size();

INSTANTIATE_TEST_SUITE_P(
    Peers, StreamPeerTest,
    testing::Values(
        StreamPeer{"valid_event_flood", kProgress.repeated(kFloodEvents), kFloodEvents, false,
                   QStringLiteral("Velmira stream: %1 more events not written to the console (0 of them not "
                                  "assistant events)")
                       .arg(kFloodEvents - AIController::kConsoleLinesPerStream)},
        StreamPeer{"bad_events_with_a_good_one_between",
                   (QByteArray("data:x\n\n").repeated(998) + kProgress).repeated(20), 20 * 999, true,
                   QStringLiteral("Error subscribe : 100 of the stream's 100 events are not assistant events")},
        // Proposals that cannot be taken are not assistant events either.
        StreamPeer{"refused_proposals",
                   velmiraEvent(4, QStringLiteral("DialPlan2"), QStringLiteral("{}")).repeated(500), 500, true,
                   QStringLiteral("Error subscribe : 100 of the stream's 100 events are not assistant events")},
        // A minute of one keep-alive every 50 ms, then an event.
        StreamPeer{"keep_alive_comments", QByteArray(": keep-alive\n\n").repeated(1200) + kProgress, 1, false,
                   // one space after the head, as the wire's "data: " has one
                   QStringLiteral("Event data Data: ") + QString::fromUtf8(kProgress.mid(6).chopped(2))}),
    [](const testing::TestParamInfo<StreamPeer>& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
