/*
 * Binds the four JSON keys of the usage counts to their members in one table, built on the first
 * call and then shared.
 */
#include "models/tree/TreeCounts.h"

namespace halix {

const json::Fields<TreeCounts>& TreeCounts::jsonFields()
{
    static const json::Fields<TreeCounts> fields{
        json::optional("user_limit", &TreeCounts::userLimit),
        json::optional("users_count", &TreeCounts::usersCount),
        json::optional("devices_count", &TreeCounts::devicesCount),
        json::optional("options", &TreeCounts::options),
    };
    return fields;
}

} // namespace halix
