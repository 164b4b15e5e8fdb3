// Hostile peers against the assistant's event stream, the supervision socket and the console:
// what each costs the console in memory (growth of the peak resident size) and in interface
// time (the longest the event loop was held at once), and what reaches the console. The
// hostile server runs in a process of its own, so its memory and time are not counted.
#include "AllocatedBytes.h"
#include "ChildServer.h"
#include "CrowdedDialplan.h"
#include "PeakMemory.h"
#include "StallMeter.h"
#include "controllers/AccountConfigController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/CallLogController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"
#include "controllers/velmira/AIController.h"
#include "controllers/velmira/VelmiraController.h"
#include "models/dialplan/Dialplan.h"
#include "state/Container.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/FreedMemory.h"
#include "utils/SSEClient.h"
#include "utils/SessionSecrets.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <csignal>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace halix;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QCoreApplication& app()
{
    FreedMemory::setUp(); // as the console does
    static int argc = 1;
    static char name[] = "bench_hostile_peers";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// ---- measures -------------------------------------------------------------------------

// The thread's own processor time, in nanoseconds.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The longest time between two turns of the event loop while it lives, in milliseconds; and the
// most processor time the thread spent between two turns, which other processes do not lengthen.
class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
            const qint64 cpu = threadCpuNs();
            m_longestCpu = std::max(m_longestCpu, cpu - std::exchange(m_cpu, cpu));
        });
        m_clock.start();
        m_cpu = threadCpuNs();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }
    double longestCpuMs() const { return double(m_longestCpu) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    qint64 m_cpu = 0;
    qint64 m_longestCpu = 0;
};

// The console lines written while it lives: their count, the longest, and all characters.
class ConsoleCount
{
public:
    ConsoleCount()
    {
        lines = longest = chars = 0;
        m_previous = qInstallMessageHandler(&ConsoleCount::handle);
    }
    ~ConsoleCount() { qInstallMessageHandler(m_previous); }
    static inline qint64 lines = 0;
    static inline qint64 longest = 0;
    static inline qint64 chars = 0;

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        ++lines;
        chars += message.size();
        longest = std::max<qint64>(longest, message.size());
    }
    QtMessageHandler m_previous;
};

void runUntil(const std::function<bool()>& done, int timeoutMs = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// ---- the assistant's event stream -----------------------------------------------------

const QByteArray kHead = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n";

// Subscribes to the stream the script sends; the label says how it ended.
void measureStream(benchmark::State& state, const ChildServer::Script& script)
{
    app();
    for (auto _ : state) {
        ChildServer server(script);
        ConsoleCount console;
        PeakMemory memory;
        LoopWatch loop;
        QString failure;
        bool ended = false;
        auto subscription = SSEClient::subscribeToSSE(json::Json::object(),
                                                      {{QStringLiteral("Accept"), QStringLiteral("text/event-stream")}},
                                                      QStringLiteral("http://127.0.0.1:%1/stream").arg(server.port()));
        QObject::connect(subscription.get(), &SSESubscription::failed, [&](const QString& e) {
            failure = e;
            ended = true;
        });
        QObject::connect(subscription.get(), &SSESubscription::finished, [&] { ended = true; });
        runUntil([&] { return ended; });
        state.counters["peak_rss_growth_MiB"] = memory.growthMiB();
        state.counters["longest_block_ms"] = double(loop.longestMs());
        state.counters["console_longest_line"] = double(ConsoleCount::longest);
        state.counters["console_lines"] = double(ConsoleCount::lines);
        subscription.reset();
        runUntil([] { return false; }, 200);
        state.counters["server_sent_MiB"] = double(server.sent()) / double(kMiB);
        state.SetLabel(failure.toStdString());
    }
}

// A line of 100 MB.
void BM_StreamHundredMegabyteLine(benchmark::State& state)
{
    measureStream(state, [](Writer& out) {
        const QByteArray piece(64 * 1024, 'x');
        if (out.write(kHead + "data: "))
            while (out.sent < 100 * kMiB && out.write(piece)) {
            }
    });
}
BENCHMARK(BM_StreamHundredMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(1);

// An event of 100 lines of 1 MB.
void BM_StreamHundredMegabyteEvent(benchmark::State& state)
{
    measureStream(state, [](Writer& out) {
        const QByteArray line = "data: " + QByteArray(kMiB, 'x') + "\n";
        if (out.write(kHead))
            for (int i = 0; i < 100 && out.write(line); ++i) {
            }
    });
}
BENCHMARK(BM_StreamHundredMegabyteEvent)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10 MiB of lines of an unknown field.
void BM_StreamUnknownFieldLines(benchmark::State& state)
{
    measureStream(state, [](Writer& out) {
        const QByteArray piece = QByteArray("foo: bar\n").repeated(8192);
        if (out.write(kHead))
            while (out.sent < 10 * kMiB && out.write(piece)) {
            }
    });
}
BENCHMARK(BM_StreamUnknownFieldLines)->Unit(benchmark::kMillisecond)->Iterations(1);

// 2 MiB of tiny events ("data:x" and a blank line), read by the stream client alone.
void BM_StreamTinyEvents(benchmark::State& state)
{
    measureStream(state, [](Writer& out) {
        const QByteArray piece = QByteArray("data:x\n\n").repeated(8192);
        if (out.write(kHead))
            while (out.sent < 2 * kMiB && out.write(piece)) {
            }
    });
}
BENCHMARK(BM_StreamTinyEvents)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10 MiB of data lines of 64 bytes, one event that passes its cap.
void BM_StreamManyDataLines(benchmark::State& state)
{
    measureStream(state, [](Writer& out) {
        const QByteArray piece = ("data: " + QByteArray(58, 'x') + "\n").repeated(1024);
        if (out.write(kHead))
            while (out.sent < 10 * kMiB && out.write(piece)) {
            }
    });
}
BENCHMARK(BM_StreamManyDataLines)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- a refused call log answer ------------------------------------------------------

QCoro::Task<> getCallLog(QUrl url, QString* failure, bool* ended)
{
    try {
        co_await ApiUtils::get(QString(), QStringLiteral("pbx/getCdr"),
                               CallLogController::queryOptions({}).withUrl(std::move(url)));
    } catch (const std::exception& e) {
        *failure = QString::fromUtf8(e.what());
    }
    *ended = true;
}

// The call log's query against a server whose answer the log refuses: 64 MiB of spaces with its
// length (Arg 0: refused at its first 4 KiB), or a bracket and 64 MiB of spaces in chunks without
// a length (Arg 1: refused past the size limit). The time to the refusal, what the server got to
// send, the peak growth of the resident size, and the resident size once the refusal gave the
// memory back, over what it was before ("resident_after_MiB"; of the last of three iterations).
// The iteration time includes the wait for the memory given back.
void BM_CallLogAnswerRefused(benchmark::State& state)
{
    app();
    const bool chunked = state.range(0) == 1;
    for (auto _ : state) {
        ChildServer server([chunked](Writer& out) {
            const QByteArray piece(64 * 1024, ' ');
            const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
            if (!chunked) {
                if (out.write(head + "Content-Length: " + QByteArray::number(64 * kMiB) + "\r\n\r\n"))
                    while (out.sent < 64 * kMiB && out.write(piece)) {
                    }
                return;
            }
            const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
            if (out.write(head + "Transfer-Encoding: chunked\r\n\r\n1\r\n[\r\n"))
                while (out.sent < 65 * kMiB && out.write(chunk)) {
                }
            out.write("0\r\n\r\n");
        });
        const qint64 before = statusKb("VmRSS:");
        const int givenBack = FreedMemory::givenBackCount();
        PeakMemory memory;
        QString failure;
        bool ended = false;
        QElapsedTimer clock;
        clock.start();
        QCoro::Task<> getting =
            getCallLog(QUrl(QStringLiteral("http://127.0.0.1:%1/cdr").arg(server.port())), &failure, &ended);
        runUntil([&] { return ended; });
        state.counters["refused_ms"] = double(clock.elapsed());
        state.counters["peak_rss_growth_MiB"] = memory.growthMiB();
        runUntil([&] { return FreedMemory::givenBackCount() > givenBack; }, 5000);
        QThreadPool::globalInstance()->waitForDone();
        state.counters["resident_after_MiB"] = double(statusKb("VmRSS:") - before) / 1024.0;
        state.counters["server_sent_MiB"] = double(server.sent()) / double(kMiB);
        state.SetLabel(failure.toStdString());
    }
}
BENCHMARK(BM_CallLogAnswerRefused)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Subscribes to the stream the script sends with the assistant listening, for at most
// `seconds`, then cancels it; the label says how it ended.
void measureAssistantStream(benchmark::State& state, const ChildServer::Script& script, int seconds = 10)
{
    app();
    for (auto _ : state) {
        ChildServer server(script);
        state::Container container;
        ConsoleCount console;
        PeakMemory memory;
        LoopWatch loop;
        QString failure;
        bool ended = false;
        qint64 events = 0;
        qint64 mostBuffered = 0;
        auto subscription = SSEClient::subscribeToSSE(json::Json::object(),
                                                      {{QStringLiteral("Accept"), QStringLiteral("text/event-stream")}},
                                                      QStringLiteral("http://127.0.0.1:%1/stream").arg(server.port()));
        SSESubscription* stream = subscription.get();
        QObject::connect(stream, &SSESubscription::event, [&] {
            ++events;
            mostBuffered = std::max(mostBuffered, stream->bufferedBytes());
        });
        AIController::watchStream(container, *stream, QStringLiteral("DialPlan1"));
        QObject::connect(stream, &SSESubscription::failed, [&](const QString& e) {
            failure = e;
            ended = true;
        });
        QObject::connect(stream, &SSESubscription::finished, [&] { ended = true; });
        QElapsedTimer clock;
        clock.start();
        runUntil([&] { return ended; }, seconds * 1000);
        const double elapsedS = double(clock.elapsed()) / 1000.0;
        state.counters["peak_rss_growth_MiB"] = memory.growthMiB();
        state.counters["longest_block_ms"] = double(loop.longestMs());
        state.counters["most_buffered_KiB"] = double(mostBuffered) / 1024.0;
        state.counters["events"] = double(events);
        state.counters["ended"] = ended ? 1 : 0;
        state.counters["ended_after_s"] = ended ? elapsedS : 0;
        // Cancelling frees what was held: the longest turn from the cancel on.
        QElapsedTimer cancel;
        cancel.start();
        LoopWatch afterCancel;
        subscription.reset();
        const qint64 resetMs = cancel.elapsed();
        runUntil([] { return false; }, 200);
        state.counters["cancel_block_ms"] = double(std::max(resetMs, afterCancel.longestMs()));
        state.counters["console_lines"] = double(ConsoleCount::lines);
        state.counters["server_sent_MiB"] = double(server.sent()) / double(kMiB);
        state.SetLabel(failure.toStdString());
    }
}

// One event of the assistant that changes nothing (type 1), with its closing blank line.
const QByteArray kProgressEvent = R"(data: {"messageType": 1, "sessionId": null, "answer": "working", )"
                                  R"("dialog": null, "dialplanName": "DialPlan1", "moduleType": null, )"
                                  R"("moduleName": null})"
                                  "\n\n";

// Valid events of type 1 as fast as loopback takes them, for 10 s.
void BM_AssistantValidEventFlood(benchmark::State& state)
{
    measureAssistantStream(state, [](Writer& out) {
        const QByteArray piece = kProgressEvent.repeated(512);
        if (out.write(kHead))
            while (out.write(piece)) {
            }
    });
}
BENCHMARK(BM_AssistantValidEventFlood)->Unit(benchmark::kMillisecond)->Iterations(1);

// 998 events that are no assistant events, then a good one, again and again, for 10 s.
void BM_AssistantBadAndGoodEvents(benchmark::State& state)
{
    measureAssistantStream(state, [](Writer& out) {
        const QByteArray piece = QByteArray("data:x\n\n").repeated(998) + kProgressEvent;
        if (out.write(kHead))
            while (out.write(piece)) {
            }
    });
}
BENCHMARK(BM_AssistantBadAndGoodEvents)->Unit(benchmark::kMillisecond)->Iterations(1);

// A quiet stream: 1,200 keep-alive comments (a minute of one every 50 ms), sent at once, then
// one event; the stream should live on.
void BM_AssistantKeepAlives(benchmark::State& state)
{
    measureAssistantStream(
        state,
        [](Writer& out) {
            if (out.write(kHead + QByteArray(": keep-alive\n\n").repeated(1200) + kProgressEvent))
                ::sleep(5);
        },
        2);
}
BENCHMARK(BM_AssistantKeepAlives)->Unit(benchmark::kMillisecond)->Iterations(1);

// An event of 7 MB (under the cap) that is not JSON, handed to the assistant.
void BM_AssistantLargeMalformedEvent(benchmark::State& state)
{
    app();
    state::Container container;
    const QString data = QStringLiteral(R"({"messageType": 2, "answer": ")") + QString(7 * kMiB, QLatin1Char('a'));
    for (auto _ : state) {
        ConsoleCount console;
        PeakMemory memory;
        QElapsedTimer clock;
        clock.start();
        AIController::handleEvent(container, data, QStringLiteral("DialPlan1"));
        state.counters["blocked_ms"] = double(clock.elapsed());
        state.counters["peak_rss_growth_MiB"] = memory.growthMiB();
        state.counters["console_chars"] = double(ConsoleCount::chars);
    }
}
BENCHMARK(BM_AssistantLargeMalformedEvent)->Unit(benchmark::kMillisecond)->Iterations(1);

// The console line of an assistant event of 1 KiB, 64 KiB or 8 MiB (a progress event, a response
// event, and one that is no assistant event), the event read before: the bytes the interface thread
// allocates and the time it spends to print the line and act on the event. Neither grows with the
// event: the line is cut before it is judged, and no path copies the event to print it.
void BM_AssistantEventLine(benchmark::State& state)
{
    app();
    state::Container container;
    const qint64 size = state.range(0) * 1024;
    const int kind = int(state.range(1));
    QString data = kind == 2 ? QStringLiteral(R"({"messageType": 2, "answer": ")")
                             : QStringLiteral(R"( {"messageType": %1, "answer": ")").arg(kind == 0 ? 1 : 2);
    data += QString(size - data.size() - 40, QLatin1Char('a'));
    if (kind != 2)
        data += QStringLiteral(R"(", "dialplanName": "DialPlan1"})");
    data += QLatin1Char('\n');
    const SSEModel event{data};
    const AIController::ReadEvent read = AIController::readEvent(data, QStringLiteral("DialPlan1"));
    // A signed-in session's secrets, which every line is judged against.
    const int session = 0;
    SessionSecrets::set(&session,
                        {QStringLiteral("2497fb0be64a464ef94d1850bb2a1de96fa1ec2bce98267c"), QStringLiteral("demo")});
    Console::shown(QStringLiteral("the patterns of the secrets are made once"));
    for (auto _ : state) {
        ConsoleCount console;
        QElapsedTimer clock;
        clock.start();
        allocation::AllocatedBytes allocated;
        AIController::applyEvent(container, event, read, QStringLiteral("DialPlan1"), true);
        state.counters["allocated_KiB"] = double(allocated.bytes()) / 1024.0;
        state.counters["allocations"] = double(allocated.blocks());
        state.counters["blocked_ms"] = double(clock.nsecsElapsed()) / 1e6;
        state.counters["console_chars"] = double(ConsoleCount::chars);
    }
    state.counters["event_KiB"] = double(data.size()) / 1024.0;
    SessionSecrets::set(&session, {});
}
BENCHMARK(BM_AssistantEventLine)
    ->ArgsProduct({{1, 64, 8 * 1024}, {0, 1, 2}})
    ->ArgNames({"KiB", "kind"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// An assistant event of about `bytes` whose "pad" holds `count` copies of `element` and whose answer
// makes up the rest.
QByteArray paddedEvent(qint64 bytes, const QByteArray& element, qint64 count)
{
    const QByteArray pad = (element + ',').repeated(count) + element;
    const QByteArray head = R"({"messageType": 1, "dialplanName": "DialPlan1", "answer": ")";
    const QByteArray tail = R"(", "pad": [)" + pad + "]}";
    return head + QByteArray(std::max<qint64>(1, bytes - head.size() - tail.size()), 'a') + tail;
}

// An 8 MiB event of small arrays or objects inside an object, made as heavy as a reading lets it be
// (the most elements it accepts), the reading counting the event's UTF-8 alone in its budget, or
// also the event received as text: the growth of the peak resident size while the event is
// received as text and read, in times its size, and whether it was read.
void BM_AssistantEventReadingPeak(benchmark::State& state)
{
    app();
    const QByteArray element = state.range(0) == 0 ? QByteArray("[]") : QByteArray(R"({"k": {}})");
    constexpr qint64 kBytes = 8 * kMiB;
    const std::size_t alsoHeld = state.range(1) == 0 ? 0 : 2 * kBytes;
    qint64 low = 0;
    qint64 high = kBytes / (element.size() + 1);
    while (low < high) {
        const qint64 count = (low + high + 1) / 2;
        const QByteArray event = paddedEvent(kBytes, element, count);
        std::optional<json::ReadError> error;
        std::optional<json::Json> tree =
            json::tryParse(std::string_view(event.constData(), event.size()), error, alsoHeld);
        const bool read = tree.has_value();
        if (tree)
            json::letGo(*tree);
        (read ? low : high) = read ? count : count - 1;
    }
    const QByteArray utf8 = paddedEvent(kBytes, element, low);
    FreedMemory::giveBack();
    for (auto _ : state) {
        PeakMemory memory;
        bool read = false;
        {
            const QString data = QString::fromUtf8(utf8);
            read = !AIController::readEvent(data, QStringLiteral("DialPlan1")).failure;
        }
        state.counters["peak_times_event"] = memory.growthMiB() * double(kMiB) / double(utf8.size());
        state.counters["read"] = read ? 1 : 0;
        FreedMemory::giveBack();
    }
    state.counters["elements"] = double(low);
}
BENCHMARK(BM_AssistantEventReadingPeak)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"objects", "text_counted"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Processes that keep a core each busy while they live, as other programs of the machine would.
class BusyLoops
{
public:
    explicit BusyLoops(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                volatile quint64 spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~BusyLoops()
    {
        for (const pid_t pid : m_pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

private:
    std::vector<pid_t> m_pids;
};

// The event of a proposal for "DialPlan1" whose "data" line is `bytes` long: 150 modules that
// the start module reaches, then waits that none reaches (the migration drops them) to make up
// the size.
QByteArray proposalEvent(qint64 bytes)
{
    const auto build = [](int spare) {
        Dialplan proposal;
        proposal.name = QStringLiteral("DialPlan1");
        proposal.label = QStringLiteral("Proposal");
        auto start = std::make_shared<StartModule>(bench::nameOf(0), 60, 1);
        start->next = bench::nameOf(1);
        proposal.modules.append(start);
        constexpr int kReached = 150;
        for (int i = 1; i < kReached; ++i) {
            auto m = bench::made<WaitModule>(i, 60, 1 + 3 * i);
            if (i + 1 < kReached)
                m->next = bench::nameOf(i + 1);
            proposal.modules.append(m);
        }
        for (int i = 0; i < spare; ++i) {
            auto m = bench::made<WaitModule>(kReached + i, 4 * (i % 30), 1 + 3 * (i / 30 % 33));
            m->next = bench::nameOf(kReached + i + 1);
            proposal.modules.append(m);
        }
        json::Json event = json::Json::object();
        event["messageType"] = 4;
        event["sessionId"] = "session-1";
        event["answer"] = json::dump(proposal.toJson()).toStdString();
        event["dialog"] = nullptr;
        event["dialplanName"] = "DialPlan1";
        event["moduleType"] = nullptr;
        event["moduleName"] = nullptr;
        return "data: " + json::dump(event);
    };
    const qint64 base = build(0).size();
    const qint64 perModule = (build(100).size() - base) / 100;
    int spare = int((bytes - base) / perModule);
    QByteArray line = build(spare);
    if (line.size() > bytes - 2) // longer names further on
        line = build(spare -= int((line.size() - bytes + 2) / perModule) + 1);
    if (line.size() < bytes - 2)
        line.insert(line.indexOf("\"dialog\""), QByteArray(bytes - 2 - line.size(), ' ')); // blanks between keys
    return line + "\n\n";
}

// The assistant of an editor open on "DialPlan1", a dialplan of one start module.
class AssistantDesk
{
public:
    AssistantDesk()
    {
        auto document = std::make_shared<models::AccountConfig>();
        Dialplan current;
        current.name = QStringLiteral("DialPlan1");
        current.label = QStringLiteral("Current");
        current.modules = {std::make_shared<StartModule>(bench::nameOf(0), 60, 1)};
        document->dialplans.allDialPlans = {current};
        container.get(accountConfigControllerProvider).setValue(document);
        m_keepSelection = selection().listen([] {});
        m_keepVelmira = container.get(velmiraControllerProvider).listen([] {});
        selection().selectDialplan(current);
    }
    DialplansSelectionController& selection() { return container.get(dialplansSelectionControllerProvider); }
    // The stream of a proposal request answered by `server`, with the assistant listening;
    // `ended` is set when it finishes or fails.
    std::unique_ptr<SSESubscription> ask(const ChildServer& server, bool& ended)
    {
        auto subscription = SSEClient::subscribeToSSE(json::Json::object(),
                                                      {{QStringLiteral("Accept"), QStringLiteral("text/event-stream")}},
                                                      QStringLiteral("http://127.0.0.1:%1/stream").arg(server.port()));
        AIController::watchStream(container, *subscription, QStringLiteral("DialPlan1"));
        QObject::connect(subscription.get(), &SSESubscription::failed, [&ended] { ended = true; });
        QObject::connect(subscription.get(), &SSESubscription::finished, [&ended] { ended = true; });
        return subscription;
    }

    state::Container container;

private:
    state::Subscription m_keepSelection;
    state::Subscription m_keepVelmira;
};

// A proposal of the given size in MiB on one "data" line, read and applied with the assistant
// listening, with the given number of busy loops beside it: the longest turn of the interface
// thread (StallMeter) from the subscription until 100 ms after the stream ended, and the growth
// of the peak resident size.
void BM_AssistantLargeProposal(benchmark::State& state)
{
    app();
    const QByteArray event = proposalEvent(state.range(0) * kMiB - 64);
    double longest = 0;
    double peakGrowth = 0;
    for (auto _ : state) {
        ChildServer server([&event](Writer& out) { out.write(kHead + event); });
        AssistantDesk desk;
        ConsoleCount console;
        DialplansSelectionController& selection = desk.selection();

        BusyLoops busy(int(state.range(1)));
        PeakMemory memory;
        StallMeter meter;
        bool ended = false;
        auto subscription = desk.ask(server, ended);
        longest = std::max(longest, meter.runUntil([&] { return ended; }, 100));
        peakGrowth = std::max(peakGrowth, memory.growthMiB());
        const auto applied = selection.selectedDialplan();
        state.counters["applied"] = applied && applied->label == QLatin1String("Proposal") ? 1 : 0;
        state.counters["modules_kept"] = applied ? double(applied->modules.size()) : 0;
        subscription.reset();
        runUntil([] { return false; }, 100);
    }
    state.counters["longest_turn_ms"] = longest;
    state.counters["peak_rss_growth_MiB"] = peakGrowth;
    state.counters["event_MiB"] = double(event.size()) / double(kMiB);
}
BENCHMARK(BM_AssistantLargeProposal)
    ->ArgsProduct({{1, 4, 7}, {0, 6}})
    ->ArgNames({"MiB", "busy"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Starts every thread of the global pool, as the console's start-up does: the pool hands its
// tasks to its idle threads in turn, so that successive readings run on different threads.
void startEveryPoolThread()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore started;
    QSemaphore release;
    QSemaphore ended;
    for (int i = 0; i < threads; ++i)
        pool->start([&] {
            started.release();
            release.acquire();
            ended.release();
        });
    started.acquire(threads);
    release.release(threads);
    ended.acquire(threads); // the threads stay, idle
}

// Ten proposals of 7 MiB, each applied and then cancelled as in the editor: the resident size
// after the first and after the tenth, once the memory let go of could be given back.
void BM_AssistantCancelledProposals(benchmark::State& state)
{
    app();
    startEveryPoolThread();
    const QByteArray event = proposalEvent(7 * kMiB - 64);
    for (auto _ : state) {
        AssistantDesk desk;
        ConsoleCount console;
        VelmiraController& velmira = desk.container.get(velmiraControllerProvider);
        double first = 0;
        int applied = 0;
        for (int i = 1; i <= 10; ++i) {
            ChildServer server([&event](Writer& out) { out.write(kHead + event); });
            bool ended = false;
            auto subscription = desk.ask(server, ended);
            runUntil([&] { return ended; });
            applied += velmira.get().dialplanPropositionMode ? 1 : 0;
            velmira.cancelDialplan();
            subscription.reset();
            runUntil([] { return false; }, 500);
            if (i == 1)
                first = double(statusKb("VmRSS:")) / 1024.0;
        }
        const double tenth = double(statusKb("VmRSS:")) / 1024.0;
        state.counters["applied"] = applied;
        state.counters["rss_after_1_MiB"] = first;
        state.counters["rss_after_10_MiB"] = tenth;
        state.counters["tenth_over_first"] = tenth / first;
    }
}
BENCHMARK(BM_AssistantCancelledProposals)->Unit(benchmark::kMillisecond)->Iterations(1);

// A line of 15 million characters written to the console.
void BM_ConsoleHugeLine(benchmark::State& state)
{
    app();
    const QString line = QStringLiteral("Error 500 - ") + QString(15 * 1000 * 1000, QLatin1Char('z'));
    for (auto _ : state) {
        ConsoleCount console;
        QElapsedTimer clock;
        clock.start();
        Console::write(line);
        state.counters["blocked_ms"] = double(clock.elapsed());
        state.counters["console_chars"] = double(ConsoleCount::chars);
    }
}
BENCHMARK(BM_ConsoleHugeLine)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the supervision socket ---------------------------------------------------------------

// The server's half of a websocket handshake for the request in `out`.
bool acceptWebSocket(Writer& out)
{
    const qsizetype at = out.request.toLower().indexOf("sec-websocket-key:");
    if (at < 0)
        return false;
    const QByteArray key = out.request.mid(at + 18, out.request.indexOf("\r\n", at) - at - 18).trimmed();
    const QByteArray accept =
        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    return out.write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Accept: " +
                     accept + "\r\n\r\n");
}

// The head of an unmasked frame; `first` holds FIN and the opcode.
QByteArray frameHead(quint8 first, qint64 length)
{
    QByteArray head(1, char(first));
    if (length < 126) {
        head.append(char(length));
    } else if (length < 65536) {
        head.append(char(126)).append(char(length >> 8)).append(char(length & 0xff));
    } else {
        head.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            head.append(char((length >> shift) & 0xff));
    }
    return head;
}

// The site's document: 50 phones.
std::shared_ptr<const models::AccountConfig> siteWithPhones()
{
    auto doc = std::make_shared<models::AccountConfig>();
    for (int i = 0; i < 50; ++i) {
        models::Device device;
        device.sip = QStringLiteral("SIP_SITE_%1").arg(i);
        doc->devices.allDevices.append(device);
    }
    return doc;
}

// An event of one of the site's phones.
QByteArray siteDeviceEvent(int i)
{
    return QStringLiteral(R"({"device": "SIP_SITE_%1", "status": %2})").arg(i % 50).arg(1 + i % 8).toUtf8();
}

// A socket set up as the supervision sets its own, feeding the supervision's handler, with the
// given number of busy loops beside: "longest_turn_ms" is the longest turn of the interface
// thread (StallMeter) until the connection closed and every message was handled.
void measureSupervision(benchmark::State& state, const ChildServer::Script& script, int busyLoops = 0)
{
    app();
    for (auto _ : state) {
        ChildServer server(script);
        state::Container container;
        container.get(accountConfigControllerProvider).setValue(siteWithPhones());
        ConsoleCount console;
        auto& supervision = container.get(devicesSupervisionControllerProvider);
        auto keep = supervision.listen([] {});
        BusyLoops busy(busyLoops);
        PeakMemory memory;
        LoopWatch loop;
        StallMeter meter;
        QWebSocket socket;
        DevicesSupervisionController::setUpSocket(socket);
        bool closed = false;
        qint64 messages = 0;
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& message) {
            ++messages;
            supervision.receive(message);
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [&] { closed = true; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(server.port())));
        state.counters["longest_turn_ms"] = meter.runUntil([&] { return closed && supervision.pendingCount() == 0; });
        state.counters["longest_turn_cpu_ms"] = loop.longestCpuMs();
        state.counters["peak_rss_growth_MiB"] = memory.growthMiB();
        state.counters["longest_block_ms"] = double(loop.longestMs());
        state.counters["messages"] = double(messages);
        state.counters["map_entries"] = double(supervision.events().size());
        state.counters["ignored"] = double(supervision.ignoredCount());
        state.counters["console_lines"] = double(ConsoleCount::lines);
        state.counters["close_code"] = double(socket.closeCode());
        state.counters["server_sent_MiB"] = double(server.sent()) / double(kMiB);
    }
}

// Sends `count` text messages made by `message` in frames, then a normal close.
void sendMessages(Writer& out, int count, const std::function<QByteArray(int)>& message)
{
    if (!acceptWebSocket(out))
        return;
    QByteArray batch;
    for (int i = 0; i < count; ++i) {
        const QByteArray text = message(i);
        batch += frameHead(0x81, text.size()) + text;
        if ((batch.size() >= 64 * 1024 || i + 1 == count) && !out.write(std::exchange(batch, {})))
            return;
    }
    out.write(frameHead(0x88, 2) + QByteArray("\x03\xe8", 2));
}

// 100,000 events for devices the site does not have, then a normal close.
void BM_SupervisionUnknownDevices(benchmark::State& state)
{
    measureSupervision(state, [](Writer& out) {
        sendMessages(out, 100000,
                     [](int i) { return QStringLiteral(R"({"device": "GHOST_%1", "status": 1})").arg(i).toUtf8(); });
    });
}
BENCHMARK(BM_SupervisionUnknownDevices)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100,000 events for the site's own phones, then a normal close.
void BM_SupervisionSiteDevices(benchmark::State& state)
{
    measureSupervision(state, [](Writer& out) { sendMessages(out, 100000, siteDeviceEvent); });
}
BENCHMARK(BM_SupervisionSiteDevices)->Unit(benchmark::kMillisecond)->Iterations(1);

// A flood of messages of one kind (0: not JSON, 1: events of the site's phones, 2: events without
// a device key), with busy loops beside or not.
void BM_SupervisionFlood(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::function<QByteArray(int)> kinds[] = {
        [](int i) { return QStringLiteral("not json %1").arg(i).toUtf8(); },
        siteDeviceEvent,
        [](int i) { return QStringLiteral(R"({"event": "x", "status": %1})").arg(i % 9).toUtf8(); },
    };
    const std::function<QByteArray(int)> message = kinds[state.range(1)];
    measureSupervision(
        state, [count, message](Writer& out) { sendMessages(out, count, message); }, int(state.range(2)));
}
BENCHMARK(BM_SupervisionFlood)
    ->ArgsProduct({{100000, 300000}, {0, 1, 2}, {0, 6}})
    ->ArgNames({"messages", "kind", "busy"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A text message of 64 MB, in frames of the given size (one frame: 64 MB).
void BM_SupervisionHugeMessage(benchmark::State& state)
{
    const qint64 frame = state.range(0);
    measureSupervision(state, [frame](Writer& out) {
        if (!acceptWebSocket(out))
            return;
        const QByteArray payload(frame, 'x');
        for (qint64 sent = 0; sent < 64 * kMiB; sent += frame) {
            const bool last = sent + frame >= 64 * kMiB;
            const auto first = quint8((last ? 0x80 : 0) | (sent == 0 ? 0x1 : 0x0));
            if (!out.write(frameHead(first, frame)) || !out.write(payload))
                return;
        }
    });
}
BENCHMARK(BM_SupervisionHugeMessage)->Arg(64 * 1024)->Arg(64 * kMiB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
