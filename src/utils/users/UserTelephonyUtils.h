#pragma once

#include "models/AdminConfig.h"
#include "models/Device.h"
#include "models/User.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace halix {

// The free entries of a user's telephony choices: what no other user (by `username`) holds.
class UserTelephonyUtils
{
public:
    // The numbers of the range, as decimal text, that no other user holds as `internalNum`.
    // Throws std::length_error (with a readable text) for a range past
    // AdminConfig::kMaxInternalNumbers numbers.
    static QStringList freeInternalNumbers(const models::AdminConfig& params, const QList<models::User>& users,
                                           const QString& username);

    // The site's external numbers that no other user holds as `sdaIn`, in the parameters' order.
    static QStringList freeIncomingSdas(const models::AdminConfig& params, const QList<models::User>& users,
                                        const QString& username);

    // Every external number of the site: an outgoing number may be shared.
    static QStringList outgoingSdas(const models::AdminConfig& params);

    // The devices whose `name` is in no other user's `telRes`, in list order.
    static QList<models::Device> freeDevices(const QList<models::Device>& devices, const QList<models::User>& users,
                                             const QString& username);
};

} // namespace halix
