#pragma once

#include "models/SearchData.h"
#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// The one search state of the table pages. A filter set on one page stays in force on the next
// table page reached without the menu; a menu click resets it.
class TablePageSearchController : public state::Holder<SearchData>
{
public:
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
};

extern const state::Provider<TablePageSearchController> tablePageSearchControllerProvider;

} // namespace halix
