/*
 * Builds the driver catalogue by putting three built-in entries ahead of the records the server
 * returns, and fetches two pictures on the side. Construction starts the load; fetchDriver needs a
 * site session, whose token serves both the pictures and the list request. The pictures run as
 * detached tasks, so their failure does not affect the catalogue. Lookups read the held load state
 * and start no request themselves.
 */
#include "controllers/site/devices/DriversResumeController.h"
#include "controllers/SessionApi.h"

#include "controllers/LoginController.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/Tasks.h"

namespace halix {

using namespace models;

DriversResumeController::DriversResumeController(state::Container& container) : m_root(container)
{
    startDetached(load([this]() { return fetchDriver(); }));
}

DriversResumeController::~DriversResumeController()
{
    m_alive.end();
}

QList<DriverDataResume> DriversResumeController::consoleEntries()
{
    return {
        {QStringLiteral("SoftPhone VM"), QStringLiteral("SoftPhone Mobile"), std::nullopt},
        {QStringLiteral("SoftPhone VD"), QStringLiteral("SoftPhone Desktop"), std::nullopt},
        {QStringLiteral("comunifié"), QStringLiteral("Communication unifiée"), std::nullopt},
    };
}

QCoro::Task<QList<DriverDataResume>> DriversResumeController::fetchDriver()
{
    const auto site = m_root.get(loginControllerProvider).siteState();
    // Thrown inside a coroutine, so the error surfaces where the task is awaited, not at the call.
    if (!site)
        throw ApiError(QStringLiteral("DriversResumeController.fetchDriver error - no site session"));
    initSoftphoneImages(site->token);
    const auto read = [](const json::Json& answer) { return json::read<DriverDataResumeList>(answer).driversInfos; };
    auto request =
        SessionApi::getRecords(m_root, site->token, QStringLiteral("admin/getDriverList?withimgs=yes"), read);
    QList<DriverDataResume> list = consoleEntries();
    // A failed request throws out of the coroutine here, so the built-in entries are not returned
    // alone.
    list.append(co_await std::move(request));
    co_return list;
}

void DriversResumeController::initSoftphoneImages(const QString& token)
{
    startDetached(downloadImage(token, QStringLiteral("custom/getDriverImg/SoftphoneVD?size=small"), true));
    startDetached(downloadImage(token, QStringLiteral("custom/getDriverImg/SoftphoneVM?size=small"), false));
}

// `token` and `path` are taken by value because the detached coroutine can outlive the caller's
// strings.
QCoro::Task<> DriversResumeController::downloadImage(QString token, QString path, bool desktop)
{
    // Taken before the first suspension, while the controller surely exists.
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container& root = m_root;
    Headers headers = ApiUtils::getAuthorizationHeader(token);
    const auto call = [path](QString domain, Headers sent, bool firstTry) {
        return ApiUtils::get(
            std::move(domain), path,
            GetOptions(std::move(sent)).withFirstTry(firstTry).withResponseType(APIResponseType::bytes));
    };
    QByteArray bytes;
    try {
        auto request = SessionApi::callWithRefresh(root, call, headers);
        const ApiResponse answer = co_await std::move(request);
        bytes = answer.bytes();
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("DriversResumeController.initSoftphoneImages error : ") +
                       QString::fromUtf8(e.what()));
        co_return;
    }
    // The controller may have been destroyed during the download; its members may be touched only
    // after this check.
    if (alive.expired())
        co_return;
    (desktop ? m_softphoneVDImage : m_softphoneVMImage) = std::move(bytes);
}

std::optional<DriverDataResume> DriversResumeController::getDriver(const QString& name) const
{
    const auto& state = get();
    if (state.error) {
        // Lookups can be repeated many times on one failed load, so the generation already
        // reported is remembered.
        if (m_reportedGeneration != state.generation) {
            m_reportedGeneration = state.generation;
            Console::write(QStringLiteral("DriversResumeController.getDriver error : ") + *state.error);
        }
        return std::nullopt;
    }
    if (state.loading || !state.value)
        return std::nullopt;
    for (const DriverDataResume& driver : *state.value)
        if (driver.name == name)
            return driver;
    return std::nullopt;
}

} // namespace halix
