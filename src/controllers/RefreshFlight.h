#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <optional>

namespace halix {

// One token refresh of a session, shared by every call refused with the same old token.
class RefreshFlight : public QObject
{
    Q_OBJECT
public:
    explicit RefreshFlight(QString oldToken) : oldToken(std::move(oldToken)) {}

    QString oldToken;
    bool done = false;
    std::optional<QString> newToken;
    std::exception_ptr error;

    void finish()
    {
        done = true;
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();
};

} // namespace halix
