#pragma once

#include "models/CallLog.h"
#include "models/CallLogSearchData.h"
#include "state/AsyncHolder.h"
#include "state/Container.h"
#include "state/LifetimeGuard.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace halix {

// The call detail records of the last query. At creation it queries the current month
// (`CallLogSearchData::Default()`).
class CallLogController : public state::AsyncHolder<QList<models::CallLog>>
{
public:
    explicit CallLogController(state::Container& container);
    ~CallLogController() override;

    // One query with the site's token; throws a text starting with "APIUtils (" and the path.
    QCoro::Task<QList<models::CallLog>> getCallLogs(models::CallLogSearchData search);
    // Queries and sets the list. The value stays while it runs and when it fails (the
    // failure reaches the caller); the reply of a search older than the latest is dropped.
    QCoro::Task<> searchAndUpdate(models::CallLogSearchData search);

    // "pbx/getCdr?extended=true&from=...Z&to=...Z&limit=N[&filter=...]": local times written
    // unconverted with "Z", the filter percent-encoded as one query value.
    static QString queryPath(const models::CallLogSearchData& search);

private:
    state::Container& m_root;
    quint64 m_latestSearch = 0;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<CallLogController> callLogControllerProvider{
    .name = "callLogController", .create = [](state::Container& c) { return std::make_unique<CallLogController>(c); }};

} // namespace halix
