/*
 * Builds the address of a commune lookup and runs it so that the answer of an overtaken search is
 * dropped. search turns away short texts and hands the others to loadData, which takes a sequence
 * number, sends the request and compares the number again once the answer is there. The text made
 * by queryOf serves twice, as the tail of the address and as the label in error texts.
 */
#include "controllers/site/users/InseeController.h"

#include "constants/Api.h"
#include "utils/ApiUtils.h"

namespace halix {

QStringList InseeController::departmentCodes()
{
    QStringList codes{QString()};
    // Padded to two digits: 1 gives "01", while 10 stays "10".
    for (int n = 1; n <= 19; ++n)
        codes.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    codes.append(QStringLiteral("2A"));
    codes.append(QStringLiteral("2B"));
    for (int n = 20; n <= 95; ++n)
        codes.append(QString::number(n));
    for (int n = 971; n <= 976; ++n)
        codes.append(QString::number(n));
    return codes;
}

namespace {

QString queryOf(const QString& name, const QString& department)
{
    QString query = QStringLiteral("communes/?nom=") + QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (!department.isEmpty())
        query += QStringLiteral("&codeDepartement=") + QString::fromLatin1(QUrl::toPercentEncoding(department));
    return query;
}

} // namespace

QUrl InseeController::searchUrl(const QString& name, const QString& department)
{
    QString base = kCommuneUrl().toString(QUrl::FullyEncoded);
    // However many slashes the base ends with, exactly one is left before "communes".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1Char('/') + queryOf(name, department), QUrl::StrictMode);
}

QCoro::Task<bool> InseeController::search(QString text, QString department)
{
    if (text.size() < kMinSearchLength)
        co_return false;
    auto load = loadData(std::move(text), std::move(department));
    co_return co_await std::move(load);
}

QCoro::Task<bool> InseeController::loadData(QString name, QString department)
{
    // Taken before the wait, so a search started meanwhile gets a higher number and makes this
    // answer stale.
    const quint64 sequence = ++m_sequence;
    state::LifetimeGuard::Watch alive = m_alive.watch();
    const QString path = queryOf(name, department);
    std::optional<QUrl> url;
    try {
        url = searchUrl(name, department);
    } catch (const std::exception& e) {
        throw ApiError(QStringLiteral("APIUtils (") + path + QStringLiteral("): ") + QString::fromUtf8(e.what()));
    }
    GetOptions options;
    options.withUrl(*url).withResponseType(APIResponseType::list);
    const auto read = [path](const json::Json& answer) {
        try {
            return json::readValue<models::InseeDataList>(answer);
        } catch (const std::exception& e) {
            throw ApiError(QStringLiteral("APIUtils (") + path + QStringLiteral("): ") + QString::fromUtf8(e.what()));
        }
    };
    auto request = ApiUtils::getRecords(QString(), path, options, read);
    models::InseeDataList communes = co_await std::move(request);
    // Expiry is tested first: once the controller is gone, m_sequence must not be read.
    if (alive.expired() || sequence != m_sequence)
        co_return false;
    set(std::move(communes));
    co_return true;
}

} // namespace halix
