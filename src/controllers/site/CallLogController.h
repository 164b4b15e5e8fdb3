#pragma once

#include "models/CallLog.h"
#include "models/CallLogSearchData.h"
#include "state/AsyncHolder.h"
#include "state/Container.h"
#include "state/LifetimeGuard.h"
#include "utils/ApiUtils.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace halix {

// The call detail records of the last query. At creation it queries the current month
// up to the container's clock (`CallLogSearchData::Default`).
class CallLogController : public state::AsyncHolder<QList<models::CallLog>>
{
public:
    explicit CallLogController(state::Container& container);
    ~CallLogController() override;

    // One query with the site's token; throws a text starting with "APIUtils (" and the path.
    // The reply is read by readRecords.
    QCoro::Task<QList<models::CallLog>> getCallLogs(models::CallLogSearchData search);
    // Queries and sets the list. The value stays while it runs and when it fails (the
    // failure reaches the caller); the reply of a search older than the latest is dropped.
    QCoro::Task<> searchAndUpdate(models::CallLogSearchData search);

    // "pbx/getCdr?extended=true&from=...Z&to=...Z&limit=N[&filter=...]": local times written
    // unconverted with "Z", the filter percent-encoded as one query value.
    static QString queryPath(const models::CallLogSearchData& search);
    // The answer as bytes, received off the interface thread: it runs to tens of megabytes.
    static GetOptions queryOptions(Headers headers);

    // Reads the records of a reply on a worker thread, which sees only the reply and hands back
    // the finished list: a reply of many records takes seconds to read, and the interface stays
    // live meanwhile. Throws the reader's error text when the reply does not read.
    static QCoro::Task<QList<models::CallLog>> readRecords(QByteArray reply);

private:
    state::Container& m_root;
    quint64 m_latestSearch = 0;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<CallLogController> callLogControllerProvider{
    .name = "callLogController", .create = [](state::Container& c) { return std::make_unique<CallLogController>(c); }};

} // namespace halix
