#pragma once

#include "components/VerticalMenu.h"

namespace halix::state {
class Container;
}

namespace halix::ui {

// The menu's entries for the signed-in account: the site categories (filtered by the
// account's rights and the conference option) when a site session is open, else the company
// one when a company session is open, else none.
class MenuEntries
{
public:
    static PagePtr home(state::Container& ref);
    static QList<MenuCategory> categories(state::Container& ref);
    static QList<MenuCategory> siteCategories(state::Container& ref);
    static QList<MenuCategory> companyCategories();
};

} // namespace halix::ui
