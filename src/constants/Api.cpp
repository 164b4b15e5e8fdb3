/*
 * Builds the base addresses that requests start from. A company domain must pass the host name
 * check before it is put into an address, and a non-blank environment setting, after checks of its
 * own, takes the place of the built address. The environment is read again at every call, so no
 * address is cached here. Faults leave as std::invalid_argument.
 */
#include "constants/Api.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <stdexcept>

namespace halix {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString baseOverride()
{
    return qEnvironmentVariable("HALIX_API_URL").trimmed();
}

QUrl overrideUrl(const QString& setting, const char* name = "HALIX_API_URL")
{
    const std::string n(name);
    const QUrl url(setting, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw std::invalid_argument(n + " is not a valid address");
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        if (!isLoopbackHost(url.host()))
            throw std::invalid_argument(n + ": plain http is accepted only for a loopback host");
    } else if (scheme != QLatin1String("https")) {
        throw std::invalid_argument(n + " must be an http(s) address");
    }
    // Callers append paths to the result, which a query or fragment at its end would swallow.
    if (url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        throw std::invalid_argument(n + " must hold only scheme, host, port and path");
    return url;
}

} // namespace

bool isValidCompanyDomain(const QString& domain)
{
    // Labels of 1 to 63 letters, digits and hyphens that neither start nor end with a hyphen.
    static const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\z"));
    return !domain.isEmpty() && domain.size() <= 253 && pattern.match(domain).hasMatch();
}

QUrl kApiUrl(const QString& domain)
{
    // The domain is checked even when the setting then replaces the address.
    if (!isValidCompanyDomain(domain))
        throw std::invalid_argument(
            QStringLiteral("Invalid company domain \"%1\": only letters, digits, hyphens and dots are allowed")
                .arg(domain.left(64))
                .toStdString());
    const QString setting = baseOverride();
    if (!setting.isEmpty())
        return overrideUrl(setting);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("api.") + domain);
    url.setPath(QStringLiteral("/api/v1"));
    // QUrl clears a host it refuses, so an empty one means the name passed the pattern but not
    // QUrl.
    if (url.host().isEmpty())
        throw std::invalid_argument(
            QStringLiteral("Invalid company domain \"%1\": not a host name").arg(domain.left(64)).toStdString());
    return url;
}

QUrl apiUrlFor(const QString& domain, const QString& path)
{
    QString base = kApiUrl(domain).toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1Char('/') + path, QUrl::TolerantMode);
}

QUrl kCommuneUrl()
{
    const QString setting = qEnvironmentVariable("HALIX_COMMUNE_URL").trimmed();
    if (setting.isEmpty())
        return QUrl(QStringLiteral("https://geo.api.gouv.fr"));
    return overrideUrl(setting, "HALIX_COMMUNE_URL");
}

} // namespace halix
