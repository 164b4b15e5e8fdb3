#pragma once

#include "pages/abstract/PageInterface.h"

#include <QVariantHash>

#include <functional>

namespace halix::ui {

using PageArgs = QVariantHash;
using PageFactory = std::function<PageInterfacePtr(const PageArgs& args)>;

// Makes pages by id. The pages of this folder are registered from the start; a page without
// a factory yet is shown as its title over an empty page area.
class PageRegistry
{
public:
    // Replaces the factory of `id`; returns the previous one (empty when there was none).
    static PageFactory registerPage(const QString& id, PageFactory factory);
    static PageInterfacePtr create(const QString& id, const QString& title, const QString& icon,
                                   const PageArgs& args = {});
    // The page a descriptor of the current-page holder stands for.
    static PageInterfacePtr resolve(const PagePtr& descriptor);
};

// Ids of the pages the menu and the root view make.
namespace pageIds {
inline const QString update = QStringLiteral("update");
inline const QString global = QStringLiteral("GlobalPage");
inline const QString devices = QStringLiteral("DevicesPage");
inline const QString users = QStringLiteral("UsersPage");
inline const QString groups = QStringLiteral("GroupsPage");
inline const QString conferences = QStringLiteral("ConferencesPage");
inline const QString contacts = QStringLiteral("ContactsPage");
inline const QString hotel = QStringLiteral("HotelPage");
inline const QString dialplans = QStringLiteral("DialplansPage");
inline const QString incomingRoutes = QStringLiteral("IncomingRoutesPage");
inline const QString internalCodes = QStringLiteral("InternalCodesPage");
inline const QString favourites = QStringLiteral("FavouritesPage");
inline const QString configSummary = QStringLiteral("ConfigSummaryPage");
inline const QString callLog = QStringLiteral("CallLogPage");
inline const QString tree = QStringLiteral("TreePage");
} // namespace pageIds

// The tree page; `returnToSite` is its return-to-site flag.
PageInterfacePtr makeTreePage(bool returnToSite);

} // namespace halix::ui
