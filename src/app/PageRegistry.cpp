/*
 * Keeps one table from page id to factory and makes pages from it. A lookup that finds no factory,
 * or whose factory returns null, ends in a placeholder page. A descriptor is turned into a page in
 * one of two ways: it is used itself when it already is one, else its id goes through the same
 * table. The table is changed without a lock, so registration and creation belong on one thread.
 */
#include "app/PageRegistry.h"

#include "app/MenuEntries.h"

#include "pages/CompanyHomePage.h"
#include "pages/LoginPage.h"
#include "pages/SiteHomePage.h"
#include "pages/UpdatePage.h"
#include "pages/abstract/ConsumerPage.h"
#include "pages/company/TreePage.h"
#include "pages/devices/DevicesPage.h"
#include "pages/directory/ContactsPage.h"
#include "pages/route/DialplansPage.h"
#include "pages/route/FavouritesPage.h"
#include "pages/route/IncomingRoutesPage.h"
#include "pages/route/InternalCodesPage.h"
#include "pages/site/ConferencesPage.h"
#include "pages/site/GlobalPage.h"
#include "pages/site/GroupsPage.h"
#include "pages/site/HotelPage.h"
#include "pages/users/UsersPage.h"
#include "pages/utilities/CallLogPage.h"
#include "pages/utilities/ConfigSummaryPage.h"

#include <QHash>

namespace halix::ui {

namespace {

// Filled once, on the first call. Later calls return the same table by reference, which is what
// lets a registration change it.
QHash<QString, PageFactory>& factories()
{
    static QHash<QString, PageFactory> table = [] {
        QHash<QString, PageFactory> made;
        made.insert(pages::kLoginPageId, [](const PageArgs&) { return std::make_shared<LoginPage>(); });
        made.insert(pages::kSiteHomePageId, [](const PageArgs&) { return std::make_shared<SiteHomePage>(); });
        made.insert(pages::kCompanyHomePageId, [](const PageArgs&) { return std::make_shared<CompanyHomePage>(); });
        made.insert(pageIds::update, [](const PageArgs&) { return std::make_shared<UpdatePage>(); });
        made.insert(pageIds::global, [](const PageArgs&) { return std::make_shared<GlobalPage>(); });
        made.insert(pageIds::hotel, [](const PageArgs&) { return std::make_shared<HotelPage>(); });
        made.insert(pageIds::groups, [](const PageArgs&) { return std::make_shared<GroupsPage>(); });
        made.insert(pageIds::conferences, [](const PageArgs&) { return std::make_shared<ConferencesPage>(); });
        made.insert(pageIds::incomingRoutes, [](const PageArgs&) { return std::make_shared<IncomingRoutesPage>(); });
        made.insert(pageIds::internalCodes, [](const PageArgs&) { return std::make_shared<InternalCodesPage>(); });
        made.insert(pageIds::favourites, [](const PageArgs&) { return std::make_shared<FavouritesPage>(); });
        made.insert(pageIds::configSummary, [](const PageArgs&) { return std::make_shared<ConfigSummaryPage>(); });
        made.insert(pageIds::users, [](const PageArgs&) { return std::make_shared<UsersPage>(); });
        made.insert(pageIds::devices, [](const PageArgs&) { return std::make_shared<DevicesPage>(); });
        made.insert(pageIds::contacts, [](const PageArgs&) { return std::make_shared<ContactsPage>(); });
        made.insert(pageIds::callLog, [](const PageArgs&) { return std::make_shared<CallLogPage>(); });
        // A missing argument reads as an invalid QVariant, whose toBool() is false, so a tree page
        // made without arguments has the flag off.
        made.insert(pageIds::tree, [](const PageArgs& args) {
            return std::make_shared<TreePage>(args.value(QStringLiteral("returnToSite")).toBool());
        });
        // The page is handed the function itself, not a list computed at this point.
        made.insert(pageIds::dialplans,
                    [](const PageArgs&) { return std::make_shared<DialplansPage>(&MenuEntries::categories); });
        return made;
    }();
    return table;
}

} // namespace

PageFactory PageRegistry::registerPage(const QString& id, PageFactory factory)
{
    // The old factory is copied out before the table changes, so a caller can pass it back later
    // to undo its own registration. For an id that had none the copy is empty, and passing that
    // back removes the entry again.
    PageFactory previous = factories().value(id);
    if (factory)
        factories().insert(id, std::move(factory));
    else
        factories().remove(id);
    return previous;
}

PageInterfacePtr PageRegistry::create(const QString& id, const QString& title, const QString& icon,
                                      const PageArgs& args)
{
    // value() copies the factory, so it outlives the call even if the page being made registers
    // another one for the same id. The title and icon serve the placeholder alone; a factory sees
    // only the arguments.
    if (const PageFactory factory = factories().value(id))
        if (PageInterfacePtr page = factory(args))
            return page;
    return std::make_shared<PlaceholderPage>(id, title, icon);
}

PageInterfacePtr PageRegistry::resolve(const PagePtr& descriptor)
{
    if (!descriptor)
        return nullptr;
    // The same object is returned, with shared ownership, so a page keeps its state.
    if (auto page = std::dynamic_pointer_cast<const PageInterface>(descriptor))
        return page;
    // This makes a new page on each call and passes no arguments.
    return create(descriptor->pageId(), descriptor->title(), descriptor->icon());
}

PageInterfacePtr makeTreePage(bool returnToSite)
{
    // The key must be spelled as the tree factory reads it, or the flag is silently lost.
    return PageRegistry::create(pageIds::tree, QStringLiteral("shared.company"), QStringLiteral("building"),
                                {{QStringLiteral("returnToSite"), returnToSite}});
}

} // namespace halix::ui
