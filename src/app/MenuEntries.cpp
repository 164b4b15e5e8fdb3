/*
 * Turns a fixed table of site pages into the menu of the account that is signed in. categories()
 * looks at the login state and hands over to the site or the company variant; the site variant
 * passes each table entry through a rights or option check and has PageRegistry create the pages
 * that remain. Nothing is cached here apart from the table, so a caller has to ask again when the
 * login, the options or the admin configuration change, as MyApp does.
 */
#include "app/MenuEntries.h"

#include "app/PageRegistry.h"
#include "controllers/AdminConfigController.h"
#include "controllers/LoginController.h"
#include "controllers/OptionsController.h"
#include "models/UserRights.h"
#include "state/Container.h"

#include <optional>

namespace halix::ui {

namespace {

// A page of the site menu and what lets it show.
struct SiteMenuEntry
{
    QString id;
    QString title;
    QString icon;
    std::optional<UserRights> right; // none: the conference option decides
};

// A heading and its entries, in the order in which the menu lists them.
struct SiteMenuCategory
{
    QString title;
    QList<SiteMenuEntry> entries;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// A new page needs its entry here, with a right unless the conference option is to govern it.
const QList<SiteMenuCategory>& siteMenu()
{
    static const QList<SiteMenuCategory> table = {
        {QStringLiteral("shared.company"),
         {{pageIds::global, QStringLiteral("global"), QStringLiteral("web"), UserRights::global},
          {pageIds::devices, QStringLiteral("devices"), QStringLiteral("phone"), UserRights::phones},
          {pageIds::users, QStringLiteral("users"), QStringLiteral("user"), UserRights::users},
          {pageIds::groups, QStringLiteral("groups"), QStringLiteral("user_multiple_group"), UserRights::groups},
          {pageIds::conferences, QStringLiteral("conferences"), QStringLiteral("group_meeting_call"), std::nullopt},
          {pageIds::contacts, QStringLiteral("contacts"), QStringLiteral("user_identifier_card"),
           UserRights::directory},
          {pageIds::hotel, QStringLiteral("hotel"), QStringLiteral("building"), UserRights::limited}}},
        {QStringLiteral("shared.routing"),
         {{pageIds::dialplans, QStringLiteral("dialplans"), QStringLiteral("hierarchy"), UserRights::showDialplan},
          {pageIds::incomingRoutes, QStringLiteral("inbound_routes"), QStringLiteral("route"),
           UserRights::incomingRoutes},
          {pageIds::internalCodes, QStringLiteral("internal_codes"), QStringLiteral("steps_number"),
           UserRights::internalCodes},
          {pageIds::favourites, QStringLiteral("favourites"), QStringLiteral("star"), UserRights::favorites}}},
        {QStringLiteral("shared.utilities"),
         {{pageIds::configSummary, QStringLiteral("config_summary"), QStringLiteral("task_list"),
           UserRights::configurationSummary},
          {pageIds::callLog, QStringLiteral("call_log"), QStringLiteral("journal"), UserRights::callLog}}},
    };
    return table;
}

} // namespace

// Only an open site session is tested. Everything else, nobody being signed in included, gets the
// company home page.
PagePtr MenuEntries::home(state::Container& ref)
{
    const auto& login = ref.get(loginControllerProvider);
    if (login.isSiteLoggedIn())
        return PageRegistry::create(pages::kSiteHomePageId, QStringLiteral("homepage"), QStringLiteral("home"));
    return PageRegistry::create(pages::kCompanyHomePageId, QStringLiteral("homepage"), QStringLiteral("home"));
}

// The site session is tested first, so it wins if both kinds are open.
QList<MenuCategory> MenuEntries::categories(state::Container& ref)
{
    const auto& login = ref.get(loginControllerProvider);
    if (login.isSiteLoggedIn())
        return siteCategories(ref);
    if (login.isCompanyLoggedIn())
        return companyCategories();
    return {};
}

QList<MenuCategory> MenuEntries::siteCategories(state::Container& ref)
{
    const Options options = ref.get(optionsControllerProvider).get();
    const auto& params = ref.get(adminConfigControllerProvider).get();
    // Without a loaded configuration the rights are empty, and isPageAllowed() has to decide from
    // that and the restricted flag.
    const std::optional<json::OrderedMap<bool>> rights = params ? params->userRigths : std::nullopt;
    const auto site = ref.get(loginControllerProvider).siteState();
    // False when there is no site state, so the flag is set only for a site session marked as a
    // client.
    const bool restricted = site && site->isClient;

    QList<MenuCategory> categories;
    for (const SiteMenuCategory& category : siteMenu()) {
        MenuCategory made{category.title, {}};
        for (const SiteMenuEntry& entry : category.entries) {
            // The conferences entry has no right, so with options.conf false it is left out
            // whatever the account's rights are.
            const bool listed = entry.right ? isPageAllowed(restricted, rights, *entry.right) : options.conf;
            if (listed)
                made.pages.append(PageRegistry::create(entry.id, entry.title, entry.icon));
        }
        // Appended even when none of its pages was listed, so a category can reach the menu empty.
        categories.append(made);
    }
    return categories;
}

// Takes no container because the result depends on no state: one category holding the tree page.
QList<MenuCategory> MenuEntries::companyCategories()
{
    return {{QStringLiteral("shared.configuration"), {makeTreePage(false)}}};
}

} // namespace halix::ui
