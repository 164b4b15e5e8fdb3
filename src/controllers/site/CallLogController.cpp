#include "controllers/site/CallLogController.h"
#include "controllers/SessionApi.h"

#include "controllers/LoginController.h"
#include "state/Clock.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/FreedMemory.h"
#include "utils/Tasks.h"

#include <QCoroFuture>
#include <QFuture>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace halix {

using models::CallLog;
using models::CallLogs;
using models::CallLogSearchData;

namespace {

// Local time as written, without zone: three fraction digits (six with microseconds, which
// QDateTime does not carry).
QString isoText(const QDateTime& dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// What a worker thread hands back: the records of a reply, or why it does not read.
struct CallLogReadResult
{
    QList<CallLog> records;
    std::optional<QString> failure;
};

// Runs on a worker thread: it sees only the reply's bytes and returns a value of its own.
CallLogReadResult readCallLogReply(QByteArray bytes)
{
    CallLogReadResult read;
    try {
        // JSON is UTF-8; the records are read straight from the bytes, which are freed as
        // they are read and gone before the records are handed over.
        read.records = CallLogs::fromBytesFreed(std::move(bytes));
    } catch (const std::exception& e) {
        read.failure = QString::fromUtf8(e.what());
    }
    return read;
}

} // namespace

CallLogController::CallLogController(state::Container& container) : m_root(container)
{
    startDetached(load([this] { return getCallLogs(CallLogSearchData::Default(state::now(m_root))); }));
}

CallLogController::~CallLogController()
{
    m_alive.end();
    // The records go on a worker thread once this holder has let go of its value, and the memory
    // they held is given back.
    if (const auto& records = get().value)
        releaseOffThread(*records);
    FreedMemory::giveBack();
}

QString CallLogController::queryPath(const CallLogSearchData& search)
{
    QString path = QStringLiteral("pbx/getCdr?extended=true&from=") + isoText(search.from) + QStringLiteral("Z&to=") +
                   isoText(search.to) + QStringLiteral("Z&limit=") + QString::number(search.limit);
    if (search.filter && !search.filter->isEmpty())
        path += QStringLiteral("&filter=") + QString::fromLatin1(QUrl::toPercentEncoding(*search.filter));
    return path;
}

GetOptions CallLogController::queryOptions(Headers headers)
{
    return GetOptions(std::move(headers)).withResponseType(APIResponseType::bytes).withAnswerReadOffThread();
}

QCoro::Task<QList<CallLog>> CallLogController::getCallLogs(CallLogSearchData search)
{
    const auto site = m_root.get(loginControllerProvider).siteState();
    if (!site)
        throw ApiError(QStringLiteral("CallLogController.getCallLogs error - no site session"));
    Headers headers = ApiUtils::getAuthorizationHeader(site->token);
    const QString path = queryPath(search);
    const auto call = [path](QString domain, Headers sent, bool firstTry) {
        return ApiUtils::get(std::move(domain), path, queryOptions(std::move(sent)).withFirstTry(firstTry));
    };
    QByteArray bytes;
    {
        auto querying = SessionApi::callWithRefresh(m_root, call, headers);
        const ApiResponse answer = co_await std::move(querying);
        bytes = answer.bytes();
    }
    QString failure;
    try {
        // The reader holds the only reference to the bytes, and frees them before the records
        // come back.
        co_return co_await readRecords(std::move(bytes));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    const QString text = QStringLiteral("APIUtils (") + path + QStringLiteral("): ") + failure;
    Console::write(text);
    throw ApiError(text);
}

QCoro::Task<QList<CallLog>> CallLogController::readRecords(QByteArray reply)
{
    // Captured rather than passed: the pool passes its arguments as copies, and the reader must
    // hold the only reference to free the bytes as it reads them.
    QFuture<CallLogReadResult> reading =
        QtConcurrent::run([bytes = std::move(reply)]() mutable { return readCallLogReply(std::move(bytes)); });
    CallLogReadResult read = co_await reading;
    if (read.failure)
        throw std::runtime_error(read.failure->toStdString());
    co_return std::move(read.records);
}

QCoro::Task<> CallLogController::searchAndUpdate(CallLogSearchData search)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    const quint64 ticket = ++m_latestSearch;
    QList<CallLog> list = co_await getCallLogs(std::move(search));
    if (alive.expired() || ticket != m_latestSearch)
        co_return; // a later search has the newer answer
    setValue(std::move(list));
}

} // namespace halix
