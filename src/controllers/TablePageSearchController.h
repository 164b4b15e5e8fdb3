#pragma once

#include "models/SearchData.h"
#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

class UIController;

// The one search state of the table pages. It belongs to the page that set it: any change
// of the current page resets it, so one page's columns never filter another page's rows.
class TablePageSearchController : public state::Holder<SearchData>
{
public:
    explicit TablePageSearchController(UIController& pages);

    void toggleOn() { set(get().copyWith(std::nullopt, std::nullopt, true)); }
    // Hides the bar; the text and the columns stay in force.
    void toggleOff() { set(get().copyWith(std::nullopt, std::nullopt, false)); }
    // Shows the bar with an empty text and the given columns (labels of searchable columns).
    void initSearch(const QStringList& columns)
    {
        // One change: the bar shows with its columns already chosen.
        set(get().copyWith(columns, QString(), true));
    }
    void resetSearch()
    {
        toggleOff();
        set(SearchData{});
    }

private:
    state::Subscription m_pages;
};

extern const state::Provider<TablePageSearchController> tablePageSearchControllerProvider;

} // namespace halix
