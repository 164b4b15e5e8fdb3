/*
 * Starts the form's query on the call log holder and turns a failure into a console line and a
 * notification.
 */
#include "controllers/site/CallLogSearchController.h"

#include "controllers/site/CallLogController.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"

#include <QPointer>

namespace halix {

namespace {

QCoro::Task<> reported(QCoro::Task<> search, QPointer<state::Container> root)
{
    try {
        co_await std::move(search);
    } catch (const std::exception& e) {
        const QString text =
            dynamic_cast<const ApiError*>(&e) ? static_cast<const ApiError&>(e).text() : QString::fromUtf8(e.what());
        Console::write(QStringLiteral("CallLogSearchController.search error : ") + text);
        // The container can be destroyed while the search runs; the QPointer is then null and the
        // console line is all that remains.
        if (root)
            NotificationUtils::displayError(*root);
    }
}

} // namespace

void CallLogSearchController::search()
{
    startDetached(reported(m_root.get(callLogControllerProvider).searchAndUpdate(get()), &m_root));
}

} // namespace halix
