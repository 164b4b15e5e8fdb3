// The call log with 50,000 records: reading the reply, building the table rows, sorting by
// date and searching the text columns; the page's model and first frame, and its first sort by
// another column. With 200,000 records: the reply read on a worker thread (the longest time the
// interface thread went without turning its event loop meanwhile) and the page's first frame.
// With both: the longest block of the interface thread while the page fills. The resident size
// of the process while the page of 200,000 calls fills, is searched again and closes.
// Set HALIX_BENCH_CALLS to a file name to keep the generated reply of 50,000 records there (for
// bench/compare_json_python.py), HALIX_BENCH_MANY_CALLS for the one of 200,000 (for
// `halix-fake-operator --calls`, to try the window with the same calls).
#include "BenchApplication.h"
#include "controllers/TablePageSortingController.h"
#include "controllers/site/CallLogController.h"
#include "models/CallLog.h"
#include "pages/abstract/TablePage.h"
#include "pages/utilities/CallLogPage.h"
#include "state/Container.h"
#include "utils/ApiUtils.h"
#include "utils/FreedMemory.h"
#include "utils/Tasks.h"

#include "StallMeter.h"

#include <QApplication>
#include <QCoroTask>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QSemaphore>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <malloc.h>
#include <unistd.h>

using namespace halix;
using namespace halix::models;
using halix::json::Json;

namespace {

constexpr int kRecords = 50000;
constexpr int kManyRecords = 200000;

// A reply of `records` calls, made once per count.
const QByteArray& replyBytes(int records = kRecords)
{
    static std::map<int, QByteArray> made;
    if (const auto found = made.find(records); found != made.end())
        return found->second;
    const QByteArray& bytes = made[records] = [records] {
        const QString statuses[] = {QStringLiteral("answered"), QStringLiteral("busy"), QStringLiteral("external"),
                                    QStringLiteral("noanswer")};
        const QDateTime start(QDate(2025, 1, 1), QTime(0, 0));
        // The reply of many records leaves out the fields the table does not show.
        const bool compact = records > kRecords;
        Json array = Json::array();
        for (int i = 0; i < records; ++i) {
            // Not in date order, spread over two years.
            const QDateTime at = start.addSecs(qint64((i * 7919LL) % (730LL * 86400)));
            const QString when = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            Json c = Json::object();
            c["datetime_call"] = when.toStdString();
            c["datetime_answer"] = at.addSecs(4).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            c["phonehangup"] = at.addSecs(4 + i % 600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            c["callerid"] = QStringLiteral("06%1").arg(10000000 + i * 37 % 9000000).toStdString();
            c["callername"] =
                i % 3 ? Json(QStringLiteral("Émile Martin %1").arg(i % 500).toStdString()) : Json(nullptr);
            c["destid"] = QString::number(200 + i % 90).toStdString();
            c["destname"] = QStringLiteral("Poste %1").arg(i % 90).toStdString();
            c["status"] = statuses[i % 4].toStdString();
            c["duration"] = 4 + i % 600;
            c["billsec"] = i % 600;
            c["rxcount"] = 1500.0 + i % 100;
            c["lostpacket"] = double(i % 40);
            if (compact) {
                // The answer stays under the console's cap on an answer's size.
                array.push_back(std::move(c));
                continue;
            }
            c["rxjitter"] = 0.001 * (i % 40);
            c["txcount"] = 1500.0;
            c["rlp"] = double(i % 7);
            c["txjitter"] = 0.002;
            c["maxrtt"] = 0.01 * (i % 50);
            c["sip_ip"] = "192.0.2.10";
            c["sip_from"] = "sip:0612345678@demo.local";
            c["sip_to"] = "sip:201@demo.local";
            c["sip_trunk"] = "trunk-main";
            array.push_back(std::move(c));
        }
        const QByteArray b = json::dump(array);
        const QString out = qEnvironmentVariable(records == kRecords ? "HALIX_BENCH_CALLS" : "HALIX_BENCH_MANY_CALLS");
        if (!out.isEmpty()) {
            QFile f(out);
            if (f.open(QIODevice::WriteOnly))
                f.write(b);
        }
        std::fprintf(stderr, "bench_call_log: reply of %d records, %.2f MB\n", records, b.size() / 1e6);
        return b;
    }();
    return bytes;
}

void BM_ReadReply(benchmark::State& state)
{
    const QByteArray& bytes = replyBytes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CallLogs::fromBytes(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadReply)->Arg(kRecords)->Arg(kManyRecords)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state)
{
    const QByteArray& bytes = replyBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(json::parse(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

QApplication& app()
{
    FreedMemory::setUp(); // as the console does
    return benchApplication("bench_call_log");
}

// The reply of 200,000 records read as the call log reads it, on a worker thread, while the
// interface thread turns its event loop with a timer of 1 ms: the longest time between two of
// its ticks, the handover of the records included, is how long the interface was blocked
// ("longest_stall_ms"). The iteration time is the whole read.
void BM_ReadOffThreadLongestStall(benchmark::State& state)
{
    app();
    const QByteArray& bytes = replyBytes(kManyRecords);
    double longest = 0;
    qsizetype records = 0;
    for (auto _ : state) {
        StallMeter meter;
        bool done = false;
        QList<CallLog> read;
        auto reading = [](QByteArray reply, bool* finished, QList<CallLog>* out) -> QCoro::Task<> {
            *out = co_await CallLogController::readRecords(std::move(reply));
            *finished = true;
        };
        QCoro::Task<> task = reading(bytes, &done, &read);
        const double gap = meter.runUntil([&] { return done; }, 5);
        state.PauseTiming();
        longest = std::max(longest, gap);
        records = read.size();
        read.clear();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["records"] = double(records);
}
BENCHMARK(BM_ReadOffThreadLongestStall)->Unit(benchmark::kMillisecond)->Iterations(3);

// The call log page over `logs`, shown offscreen: its table model built and its first frame
// painted.
struct ShownPage
{
    std::unique_ptr<state::Container> container = std::make_unique<state::Container>();
    std::shared_ptr<ui::CallLogPage> page = std::make_shared<ui::CallLogPage>();
    std::unique_ptr<QWidget> host;

    explicit ShownPage(const QList<CallLog>& logs, QSize size = QSize(1600, 900))
    {
        container->get(callLogControllerProvider).setValue(logs);
        ui::PageContext context;
        context.ref = container.get();
        host.reset(page->getContent(context));
        host->resize(size);
        host->show();
        host->repaint();
    }

    // Turns the event loop until the table holds `count` rows, and paints it.
    void fill(qsizetype count)
    {
        auto* view = host->findChild<ui::ListPageView*>();
        while (view->rowModel()->rowCount() < count)
            QCoreApplication::processEvents();
        host->repaint();
    }
    ~ShownPage()
    {
        host.reset();
        page.reset();
        container.reset();
        QCoreApplication::processEvents();
    }

    void sortBy(int column, bool ascending)
    {
        container->get(tablePageSortingControllerProvider).set(SortingData{column, ascending, page->title()});
        host->repaint();
    }
};

// The call log page over the whole reply until its table holds every row, sorted by date, and
// the frame painted then.
void BM_PageModelAndFirstFrame(benchmark::State& state)
{
    app();
    const QList<CallLog> logs = CallLogs::fromBytes(replyBytes(int(state.range(0))));
    for (auto _ : state) {
        auto shown = std::make_unique<ShownPage>(logs);
        shown->fill(logs.size());
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageModelAndFirstFrame)->Arg(kRecords)->Arg(kManyRecords)->Unit(benchmark::kMillisecond)->Iterations(5);

// The call log page over the whole reply until its table holds every row: the longest time the
// interface thread went without turning its event loop, building the page and its first frame
// included ("longest_block_ms"). The iteration time is the whole fill.
void BM_PageFillLongestBlock(benchmark::State& state)
{
    app();
    const QList<CallLog> logs = CallLogs::fromBytes(replyBytes(int(state.range(0))));
    double longest = 0;
    for (auto _ : state) {
        StallMeter meter;
        QElapsedTimer built;
        built.start();
        auto shown = std::make_unique<ShownPage>(logs);
        const double buildMs = double(built.nsecsElapsed()) / 1e6;
        auto* view = shown->host->findChild<ui::ListPageView*>();
        const double gap = meter.runUntil([&] { return view->rowModel()->rowCount() == logs.size(); });
        state.PauseTiming();
        longest = std::max({longest, buildMs, gap});
        shown.reset();
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = longest;
}
BENCHMARK(BM_PageFillLongestBlock)->Arg(kRecords)->Arg(kManyRecords)->Unit(benchmark::kMillisecond)->Iterations(5);

// A heading of the shown page tapped for the first time: the column's values computed for every
// row, the rows sorted by them, and the frame painted again. Column 2 is the time (text), 5 the
// source (text), 7 the call duration (seconds).
void BM_PageFirstSortByColumn(benchmark::State& state)
{
    app();
    const QList<CallLog> logs = CallLogs::fromBytes(replyBytes());
    const int column = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownPage>(logs);
        shown->fill(logs.size());
        state.ResumeTiming();
        shown->sortBy(column, true);
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageFirstSortByColumn)->Arg(2)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(10);

// The shown page sorted again by date, oldest first then newest first: the table's own sort of
// every row by the date value, and the frame painted again.
void BM_PageSortByDate(benchmark::State& state)
{
    app();
    const QList<CallLog> logs = CallLogs::fromBytes(replyBytes());
    ShownPage shown(logs);
    shown.fill(logs.size());
    const int date = 1; // the date column
    bool ascending = false;
    for (auto _ : state) {
        ascending = !ascending;
        shown.sortBy(date, ascending);
    }
}
BENCHMARK(BM_PageSortByDate)->Unit(benchmark::kMillisecond);

// The answer of a call log query served over loopback by a thread of its own, as a server in
// another process would: the interface thread does only what the console does with it.
class AnswerServer : public QThread
{
public:
    explicit AnswerServer(QByteArray answer) : m_answer(std::move(answer))
    {
        start();
        m_ready.acquire();
    }
    ~AnswerServer() override
    {
        m_stop = true;
        wait();
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/pbx/getCdr").arg(m_port)); }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        m_ready.release();
        while (!m_stop) {
            if (!server.waitForNewConnection(50))
                continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray head;
            while (!head.contains("\r\n\r\n") && socket->waitForReadyRead(5000))
                head += socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                          "Content-Length: " +
                          QByteArray::number(m_answer.size()) + "\r\n\r\n");
            socket->write(m_answer);
            while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(5000)) {
            }
            socket->disconnectFromHost();
        }
    }

private:
    QByteArray m_answer;
    quint16 m_port = 0;
    QSemaphore m_ready;
    std::atomic<bool> m_stop = false;
};

// What the user does on the call log page of 200,000 calls, each measured as the longest time the
// interface thread went without turning its event loop ("longest_block_ms") from the action until
// the table holds the whole list in the order asked, and 50 ms more. The page is as large as in
// the window (1280 x 800 less the menu and the bar); run the program under Xvfb with
// QT_QPA_PLATFORM=xcb to measure it under the real platform.
enum class Action {
    FirstFill,        // the page opens and the answer arrives
    SortAfterFill,    // a heading tapped once the table is full
    SearchAgain,      // the same query answered again over the shown list, sorted by time
    SortDuringFill,   // a heading tapped while the table fills
    SelectDuringFill, // a row tapped while the table fills
};

// The page at the size it has in the console's window.
struct WindowPage : ShownPage
{
    ui::ListPageView* view = nullptr;

    explicit WindowPage(const QList<CallLog>& logs) : ShownPage(logs, QSize(980, 743))
    {
        view = host->findChild<ui::ListPageView*>();
    }
    // The table holds `count` rows sorted by `column`, and no fill is under way.
    bool settled(qsizetype count, int column) const
    {
        return !view->isFilling() && view->rowModel()->rowCount() == count && view->proxyModel()->rowCount() == count &&
               view->proxyModel()->sortColumn() == column;
    }
    void tapHeading(int column)
    {
        QHeaderView* header = view->table()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 20, header->height() / 2));
    }
    void tapRow(int row)
    {
        QTableView* table = view->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 2)).center());
    }
};

constexpr int kDateColumn = 1;
constexpr int kTimeColumn = 2;
constexpr int kSourceColumn = 5;

// The call log query answered by `url`, read as the call log reads it, and set as the list.
QCoro::Task<> answerQuery(QUrl url, state::Container* container, bool* done)
{
    QByteArray bytes;
    {
        const ApiResponse reply =
            co_await ApiUtils::get(QStringLiteral("demo.local"), QStringLiteral("pbx/getCdr"),
                                   CallLogController::queryOptions(Headers{}).withUrl(std::move(url)));
        bytes = reply.bytes();
    }
    // As the controller does: the reader holds the only reference to the bytes.
    QList<CallLog> read = co_await CallLogController::readRecords(std::move(bytes));
    container->get(callLogControllerProvider).setValue(std::move(read));
    *done = true;
}

void BM_CallLogAction(benchmark::State& state)
{
    app();
    const Action action = Action(state.range(0));
    const QByteArray& answer = replyBytes(kManyRecords);
    const QList<CallLog> logs = CallLogs::fromBytes(answer);
    std::unique_ptr<AnswerServer> server;
    if (action == Action::FirstFill || action == Action::SearchAgain)
        server = std::make_unique<AnswerServer>(answer);
    {
        // The console is up before the page opens: its first window (fonts, style, platform) is
        // not the call log's.
        WindowPage warm{QList<CallLog>()};
        warm.host->repaint();
    }
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<WindowPage> shown;
        if (action != Action::FirstFill) {
            shown = std::make_unique<WindowPage>(logs);
            if (action == Action::SortAfterFill || action == Action::SearchAgain) {
                while (!shown->settled(logs.size(), kDateColumn))
                    QCoreApplication::processEvents();
                if (action == Action::SearchAgain) {
                    shown->tapHeading(kTimeColumn);
                    while (!shown->settled(logs.size(), kTimeColumn))
                        QCoreApplication::processEvents();
                }
            } else {
                while (shown->view->rowModel()->rowCount() == 0)
                    QCoreApplication::processEvents();
            }
        }
        state.ResumeTiming();
        StallMeter meter;
        int column = kDateColumn;
        bool answered = true;
        switch (action) {
        case Action::FirstFill:
            // The page opens empty and the answer fills it.
            shown = std::make_unique<WindowPage>(QList<CallLog>());
            answered = false;
            startDetached(answerQuery(server->url(), shown->container.get(), &answered), shown->host.get());
            break;
        case Action::SortAfterFill:
        case Action::SortDuringFill:
            shown->tapHeading(kSourceColumn);
            column = kSourceColumn;
            break;
        case Action::SearchAgain:
            column = kTimeColumn;
            answered = false;
            startDetached(answerQuery(server->url(), shown->container.get(), &answered), shown->host.get());
            break;
        case Action::SelectDuringFill:
            shown->tapRow(1);
            break;
        }
        const double gap = meter.runUntil([&] { return answered && shown->settled(logs.size(), column); }, 50);
        state.PauseTiming();
        // The meter's first tick comes after the action: its gap holds the action itself.
        longest = std::max(longest, gap);
        shown.reset();
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = longest;
}
BENCHMARK(BM_CallLogAction)
    ->ArgName("action")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

namespace {

// The resident size of the process in MB (/proc/self/statm).
double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The largest resident size since the last resetPeak, in MB (VmHWM of /proc/self/status).
double peakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024 / 1e6;
    return 0;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Turns the event loop until the lists let go are freed on the worker threads.
void settleReleases()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
    }
}

// The resident size the call log page of 200,000 calls adds to the process, in MB over the size
// before it opens: once its answer has filled the table ("fill_mb"), after three more searches
// answered the same ("searches_mb"), and once the page has closed ("closed_mb"); the largest
// meanwhile ("peak_mb"), the answer's size ("answer_mb"), and how many times the answer's size
// the peak is ("peak_per_answer").
void BM_CallLogResidentSize(benchmark::State& state)
{
    app();
    const QByteArray& answer = replyBytes(kManyRecords);
    AnswerServer server(answer);
    {
        WindowPage warm{QList<CallLog>()};
        warm.host->repaint();
    }
    double fill = 0, searches = 0, closed = 0, peak = 0;
    for (auto _ : state) {
        settleReleases();
        malloc_trim(0);
        const double base = residentMb();
        resetPeak();
        auto shown = std::make_unique<WindowPage>(QList<CallLog>());
        const auto query = [&] {
            bool answered = false;
            startDetached(answerQuery(server.url(), shown->container.get(), &answered), shown->host.get());
            while (!(answered && shown->settled(kManyRecords, kDateColumn)))
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            shown->host->repaint();
        };
        query();
        fill = residentMb() - base;
        for (int i = 0; i < 3; ++i)
            query();
        searches = residentMb() - base;
        shown.reset();
        settleReleases();
        closed = residentMb() - base;
        peak = peakMb() - base;
    }
    state.counters["answer_mb"] = answer.size() / 1e6;
    state.counters["fill_mb"] = fill;
    state.counters["searches_mb"] = searches;
    state.counters["peak_mb"] = peak;
    state.counters["peak_per_answer"] = peak / (answer.size() / 1e6);
    state.counters["closed_mb"] = closed;
}
BENCHMARK(BM_CallLogResidentSize)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
