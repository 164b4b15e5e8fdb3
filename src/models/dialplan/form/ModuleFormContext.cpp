/*
 * Gathers the lists that module forms read into one value, copied from the site document, its
 * parameters and the music list.
 */
#include "models/dialplan/form/ModuleFormContext.h"

namespace halix {

ModuleFormContext ModuleFormContext::fromSite(const models::AccountConfig& document,
                                              const std::optional<models::AdminConfig>& parameters,
                                              QList<models::OrvoMusic> musics, QDate today)
{
    ModuleFormContext context;
    context.users = document.users.allUsers;
    context.groups = document.groups.allGroups;
    context.dialplans = document.dialplans.allDialPlans;
    // Before the parameters load, `sdas` stays empty and `options` keeps its default value.
    if (parameters) {
        context.sdas = parameters->allSda;
        context.options = Options::fromOptionMap(parameters->options);
    }
    context.musics = std::move(musics);
    context.today = today;
    return context;
}

} // namespace halix
