/*
 * Turns each right into its fixed name, its translation key and its translated text. userRightName
 * is the base: the key is "rights." plus that name, and getLabel looks the key up. isPageAllowed
 * searches a client's rights map by the same names, so changing one string here changes both a
 * label and which pages a client sees.
 */
#include "models/UserRights.h"

#include "i18n/Translation.h"

namespace halix {

QString userRightName(UserRights right)
{
    switch (right) {
    case UserRights::global: return QStringLiteral("global");
    case UserRights::phones: return QStringLiteral("phones");
    case UserRights::users: return QStringLiteral("users");
    case UserRights::groups: return QStringLiteral("groups");
    case UserRights::directory: return QStringLiteral("directory");
    case UserRights::limited: return QStringLiteral("limited");
    case UserRights::showDialplan: return QStringLiteral("showDialplan");
    case UserRights::incomingRoutes: return QStringLiteral("incomingRoutes");
    case UserRights::internalCodes: return QStringLiteral("internalCodes");
    case UserRights::favorites: return QStringLiteral("favorites");
    case UserRights::configurationSummary: return QStringLiteral("configurationSummary");
    case UserRights::callLog: return QStringLiteral("callLog");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the label key is
    // then just "rights.".
    return {};
}

QString userRightLabelKey(UserRights right)
{
    return QStringLiteral("rights.") + userRightName(right);
}

QString getLabel(UserRights right)
{
    return getTranslation(userRightLabelKey(right));
}

QList<UserRights> getUserRightsPages()
{
    // Written out by hand, so a new enumerator must be added here as well as to the switch above.
    return {UserRights::global,         UserRights::phones,        UserRights::users,
            UserRights::groups,         UserRights::directory,     UserRights::limited,
            UserRights::showDialplan,   UserRights::incomingRoutes, UserRights::internalCodes,
            UserRights::favorites,      UserRights::configurationSummary, UserRights::callLog};
}

} // namespace halix
