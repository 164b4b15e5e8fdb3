#pragma once

#include <QList>
#include <QString>

#include <variant>

namespace halix {

// A company session (token types 0 to 3).
struct CompanyLoggedInState
{
    qint64 tokenType = 0;
    QString token;
    QString refreshToken;
    bool isClient = false;
    bool rememberMe = false;

    CompanyLoggedInState copyWith(const QString& newToken, const QString& newRefreshToken) const
    {
        CompanyLoggedInState copy = *this;
        copy.token = newToken;
        copy.refreshToken = newRefreshToken;
        return copy;
    }
    bool operator==(const CompanyLoggedInState&) const = default;
};

// A site session (token type 4). `rememberMe` is set for a site account that signed in asking to
// be remembered (never for a site a company administrator opened): its refreshed tokens are
// stored again.
struct SiteLoggedInState
{
    QString token;
    QString refreshToken;
    bool isClient = false;
    bool rememberMe = false;

    SiteLoggedInState copyWith(const QString& newToken, const QString& newRefreshToken) const
    {
        SiteLoggedInState copy = *this;
        copy.token = newToken;
        copy.refreshToken = newRefreshToken;
        return copy;
    }
    bool operator==(const SiteLoggedInState&) const = default;
};

// One signed-in account; the entries of the account list are told apart by their kind.
using AccountState = std::variant<CompanyLoggedInState, SiteLoggedInState>;
using AccountStates = QList<AccountState>;

} // namespace halix
