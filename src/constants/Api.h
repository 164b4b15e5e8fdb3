#pragma once

#include <QString>
#include <QUrl>

namespace halix {

// A company domain as typed at sign-in: a host name made of letters, digits, hyphens and
// dots (labels of 1 to 63 characters that neither start nor end with a hyphen, at most 253
// characters in all).
bool isValidCompanyDomain(const QString& domain);

// The operator's REST base address for a company domain: https://api.<domain>/api/v1.
// The deployment setting HALIX_API_URL replaces it (local operator service, tests); plain
// http is accepted there only for a loopback host. Throws std::invalid_argument with a
// readable text for a bad domain or a bad setting; nothing is sent then.
QUrl kApiUrl(const QString& domain);

// The address of a path below the base address: kApiUrl(domain) + "/" + path. The path and
// its query string are kept exactly as given.
QUrl apiUrlFor(const QString& domain, const QString& path);

// The base address of the commune lookup: the deployment setting HALIX_COMMUNE_URL, or
// https://geo.api.gouv.fr without it. Plain http is accepted only for a loopback host. Throws
// std::invalid_argument with a readable text for a bad setting.
QUrl kCommuneUrl();

} // namespace halix
