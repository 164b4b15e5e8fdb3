#include "controllers/site/CallLogController.h"
#include "controllers/SessionApi.h"

#include "controllers/LoginController.h"
#include "state/Clock.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/FreedMemory.h"
#include "utils/RunOnWorker.h"
#include "utils/Tasks.h"

#include <QUrl>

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
    return GetOptions(std::move(headers))
        .withResponseType(APIResponseType::bytes)
        .withAnswerReadOffThread()
        .withAnswerOpening('[');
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
    // Captured rather than passed: the reader must hold the only reference to the bytes to free
    // them as it reads them (JSON is UTF-8: the records are read straight from the bytes).
    auto reading = [bytes = std::move(reply)]() mutable { return CallLogs::fromBytesFreed(std::move(bytes)); };
    co_return co_await runOnWorker(std::move(reading));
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
