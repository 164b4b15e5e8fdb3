#pragma once

#include "models/AccountConfig.h"
#include "models/AdminConfig.h"
#include "models/User.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace halix {

// Pure rules over the user list: numbers of a new user and the deletion cascade.
class UsersUtils
{
public:
    // The first number of the site's range whose decimal text no user holds as `internalNum`;
    // -1 when the range is empty or full. Looks at most users.size() + 1 numbers.
    static qint64 firstFreeInternalNumber(const models::AdminConfig& params, const QList<models::User>& users);

    // The smallest n from 1 up such that no user is named "User" + n.
    static qint64 firstFreeUserNumber(const QList<models::User>& users);

    // The document after deleting the first user named `username`: every reference other
    // users, groups, contact groups and dialplans hold to that name is cleared (dialplans'
    // `allowedUsers` included, so a later user given the same name inherits no access).
    // Sections with nothing to clear keep their values.
    static models::AccountConfig withoutUser(const models::AccountConfig& document, const QString& username);
};

} // namespace halix
