#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace halix {

// The rights of a restricted site sign-in, one per page of the site menu.
enum class UserRights {
    global,
    phones,
    users,
    groups,
    directory,
    limited,
    showDialplan,
    incomingRoutes,
    internalCodes,
    favorites,
    configurationSummary,
    callLog,
};

// The right's name, also its key in the rights map of the PBX parameters.
QString userRightName(UserRights right);
// The translation key of the right's label: "rights." + name.
QString userRightLabelKey(UserRights right);
// The text of that key (UserRightsExtension.getLabel).
QString getLabel(UserRights right);
// The twelve rights, global first and callLog last.
QList<UserRights> getUserRightsPages();

// The rights rule of the site menu: a site session that is not a client sees every page;
// a client sees a page only when the rights map grants its right with true. `granted`
// gives the map's value for a right name (nothing when the map or the entry is missing).
template <class RightsMap>
bool isPageAllowed(bool isClient, const std::optional<RightsMap>& rights, UserRights right)
{
    if (!isClient)
        return true;
    if (!rights)
        return false;
    const auto value = rights->value(userRightName(right));
    return value.has_value() && *value == true;
}

} // namespace halix
