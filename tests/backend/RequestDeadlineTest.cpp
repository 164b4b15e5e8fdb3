// A peer that trickles its answer a few bytes at a time never lets the idle timeout fire; the
// request's deadline ends it all the same, with the REST client's failure text, and what was held
// before stays.
#include "BackendFixture.h"

#include "controllers/site/CallLogController.h"
#include "models/CallLogSearchData.h"
#include "utils/ApiUtils.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

using namespace halix;
using namespace halix::test;

namespace {

// The idle timeout and the deadline the tests set, and the paces of the peers, far apart and
// grown together by the build's slowdown (the sanitizers'), so that a machine slowed down still
// sees a trickle inside the idle timeout and a stall past it.
constexpr int kDeadlineIdleMs = 1000 * kSlowdown;
constexpr int kDeadlineMs = 2500 * kSlowdown;
constexpr int kTrickleStepMs = 40 * kSlowdown;
constexpr int kTricklePieces = 250;
constexpr int kStallMs = 5000 * kSlowdown;
static_assert(kTrickleStepMs * 10 < kDeadlineIdleMs && kStallMs > 2 * kDeadlineIdleMs);
static_assert(kTrickleStepMs * kTricklePieces > 2 * kDeadlineMs);

// An answer that sends `pieces` pieces kTrickleStepMs apart, for far longer than the deadline,
// and never ends.
FakeResponse tricklingAnswer(int status = 200, int pieces = kTricklePieces)
{
    QList<qsizetype> cuts;
    for (int i = 1; i < pieces; ++i)
        cuts.append(i);
    return FakeResponse::text(status, QByteArray(pieces, ' '), "application/json")
        .splitBodyAt(cuts, kTrickleStepMs)
        .endWith(FakeResponse::Ending::KeepOpen);
}

struct DeadlineCase
{
    const char* name;
    QByteArray method;
    const char* path;
    FakeResponse response;
    std::function<QCoro::Task<>(QString domain)> call;
    QString failure;     // empty: the call succeeds
    bool prefix = false; // the failure text only starts so (an error answer's body follows)
};

std::ostream& operator<<(std::ostream& os, const DeadlineCase& c)
{
    return os << c.name;
}

QString pastTheDeadline(const char* path)
{
    return QStringLiteral("APIUtils (%1): the request did not end within %2 ms: the transfer timed out")
        .arg(QString::fromLatin1(path))
        .arg(kDeadlineMs);
}

QCoro::Task<> deadlineGetJson(QString domain)
{
    co_await ApiUtils::get(domain, QStringLiteral("pbx/getPbxParams"));
}

QCoro::Task<> deadlineDownload(QString domain)
{
    co_await ApiUtils::get(domain, QStringLiteral("pbx/getMusic/7"),
                           GetOptions().withResponseType(APIResponseType::bytes).withMaxBytes(1 << 20));
}

QCoro::Task<> deadlinePostJson(QString domain)
{
    json::Json body = json::Json::object();
    body["a"] = 1;
    co_await ApiUtils::post(domain, QStringLiteral("pbx/savePbxConfig"), ApiUtils::getAppJsonHeader(), body);
}

QCoro::Task<> deadlineUpload(QString domain)
{
    QList<MultipartField> fields(1);
    fields[0].name = QStringLiteral("file");
    fields[0].filePath = QStringLiteral("hold.mp3");
    fields[0].fileContent = QByteArray(64 * 1024, 'm');
    const MultipartResponse answer =
        co_await ApiUtils::sendMultipart(domain, QStringLiteral("pbx/uploadMusic"), QStringLiteral("tok"), fields);
    if (!answer.isSuccess())
        throw std::runtime_error("refused");
}

class RequestDeadline : public BackendTest, public testing::WithParamInterface<DeadlineCase>
{
protected:
    ScopedEnv idle{"HALIX_TRANSFER_TIMEOUT_MS", QByteArray::number(kDeadlineIdleMs)};
    ScopedEnv deadline{"HALIX_REQUEST_DEADLINE_MS", QByteArray::number(kDeadlineMs)};
};

TEST_P(RequestDeadline, EndsATricklingAnswer)
{
    const DeadlineCase& c = GetParam();
    server.respond(c.method, api(c.path), c.response);
    const std::optional<QString> failure = failureOf(c.call(domain()));
    if (c.prefix) {
        EXPECT_TRUE(failure.value_or(QString()).startsWith(c.failure)) << failure.value_or(QString()).toStdString();
    } else {
        EXPECT_EQ(failure.value_or(QString()), c.failure);
    }
    if (!c.failure.isEmpty()) {
        // An error answer's body is written once, with its status; the request's line names the
        // status alone.
        EXPECT_TRUE(console.contains(c.prefix ? c.failure.section(QStringLiteral(" - "), 0, 0) : c.failure))
            << console.all().toStdString();
    }
    EXPECT_EQ(server.requestsTo(api(c.path)).size(), 1); // never sent again
}

INSTANTIATE_TEST_SUITE_P(
    Table, RequestDeadline,
    testing::Values(
        DeadlineCase{"json_answer", "GET", "pbx/getPbxParams", tricklingAnswer(), deadlineGetJson,
                     pastTheDeadline("pbx/getPbxParams")},
        DeadlineCase{"download", "GET", "pbx/getMusic/7", tricklingAnswer(), deadlineDownload,
                     pastTheDeadline("pbx/getMusic/7")},
        DeadlineCase{"post", "POST", "pbx/savePbxConfig", tricklingAnswer(), deadlinePostJson,
                     pastTheDeadline("pbx/savePbxConfig")},
        DeadlineCase{"upload", "POST", "pbx/uploadMusic", tricklingAnswer(), deadlineUpload,
                     pastTheDeadline("pbx/uploadMusic")},
        DeadlineCase{"error_answer", "GET", "pbx/getPbxParams", tricklingAnswer(500), deadlineGetJson,
                     QStringLiteral("APIUtils (pbx/getPbxParams): Error 500 - "), true},
        // an answer that stalls still meets the idle timeout first
        DeadlineCase{"stalled", "GET", "pbx/getPbxParams",
                     FakeResponse::text(200, "{}").splitBodyAt({1}, kStallMs).endWith(FakeResponse::Ending::KeepOpen),
                     deadlineGetJson,
                     QStringLiteral("APIUtils (pbx/getPbxParams): no data moved for %1 ms: the transfer "
                                    "timed out")
                         .arg(kDeadlineIdleMs)},
        // a slow answer that ends inside the deadline is read whole
        DeadlineCase{"slow_but_whole",
                     "GET",
                     "pbx/getPbxParams",
                     FakeResponse::json(json::Json{{"slow", true}}).splitBodyAt({2, 4, 6, 8}, kTrickleStepMs),
                     deadlineGetJson,
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The call log keeps the records it showed when a search's answer trickles past the deadline.
TEST_F(BackendTest, ATricklingSearchLeavesTheCallLogAsItWas)
{
    signIn(sample::kSiteUser, sample::kSitePassword);
    auto& logs = container.get(callLogControllerProvider);
    auto kept = logs.listen([] {});
    ASSERT_TRUE(waitUntil([&] { return !logs.get().loading && logs.get().value; }));
    const auto before = logs.get().value;
    ASSERT_TRUE(before);
    // The short limits for the search alone: on a slow machine the first fetch may take longer.
    ScopedEnv idle("HALIX_TRANSFER_TIMEOUT_MS", QByteArray::number(kDeadlineIdleMs));
    ScopedEnv deadline("HALIX_REQUEST_DEADLINE_MS", QByteArray::number(kDeadlineMs));

    server.respond("GET", api("pbx/getCdr"), tricklingAnswer());
    const std::optional<QString> failure =
        failureOf(logs.searchAndUpdate(models::CallLogSearchData::Default(FakeOperator::fixedNow())));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(QStringLiteral("APIUtils (pbx/getCdr?extended=true&from=")));
    EXPECT_TRUE(failure->endsWith(
        QStringLiteral(": the request did not end within %1 ms: the transfer timed out").arg(kDeadlineMs)))
        << failure->toStdString();
    EXPECT_EQ(logs.get().value, before);
    EXPECT_FALSE(logs.get().error);
}

} // namespace

namespace {

// Answers every request with a head sent one byte every `stepMs` (none when `stepMs` is 0, the
// connection then stays silent), and never ends it.
class TricklingHeadServer : public QTcpServer
{
public:
    explicit TricklingHeadServer(int stepMs) : m_stepMs(stepMs)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                if (m_stepMs <= 0)
                    continue;
                auto* timer = new QTimer(socket);
                connect(timer, &QTimer::timeout, socket, [socket, sent = qsizetype(0)]() mutable {
                    static const QByteArray head("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                                 "X-Padding: " +
                                                 QByteArray(4000, 'p') + "\r\n");
                    socket->write(head.mid(sent++ % head.size(), 1));
                });
                timer->start(m_stepMs);
            }
        });
    }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path));
    }

private:
    int m_stepMs;
};

} // namespace

// Qt reports nothing while a head arrives: a head that trickles in, like a silent peer, is cut at
// the idle timeout, and the failure does not claim that no byte moved.
TEST_F(BackendTest, AnAnswerHeadThatNeverEndsIsNamedForWhatItIs)
{
    ScopedEnv idle("HALIX_TRANSFER_TIMEOUT_MS", QByteArray::number(kDeadlineIdleMs));
    ScopedEnv deadline("HALIX_REQUEST_DEADLINE_MS", QByteArray::number(kDeadlineMs * 4));
    for (const int stepMs : {100 * kSlowdown, 0}) {
        SCOPED_TRACE(stepMs);
        TricklingHeadServer peer(stepMs);
        const QUrl address = peer.url(QStringLiteral("slow"));
        const std::optional<QString> failure = failureOf([](QUrl url) -> QCoro::Task<> {
            co_await ApiUtils::get(QString(), QStringLiteral("slow"), GetOptions().withUrl(url));
        }(address));
        EXPECT_EQ(failure.value_or(QString()),
                  QStringLiteral("APIUtils (slow): no whole answer head within %1 ms: the transfer timed out")
                      .arg(kDeadlineIdleMs));
    }
}
