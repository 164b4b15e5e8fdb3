#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace halix {

// The search state of the table pages: whether the search bar shows, the text, and the
// columns searched. Columns are kept by their label (or their id where their label changes while
// the page shows), since a page makes new column objects at each build.
struct SearchData
{
    bool toggle = false;
    QString search;
    QStringList columns;

    // An argument left out keeps the current value.
    SearchData copyWith(std::optional<QStringList> newColumns, std::optional<QString> newSearch = std::nullopt,
                        std::optional<bool> newToggle = std::nullopt) const
    {
        SearchData copy = *this;
        if (newColumns)
            copy.columns = *newColumns;
        if (newSearch)
            copy.search = *newSearch;
        if (newToggle)
            copy.toggle = *newToggle;
        return copy;
    }

    bool operator==(const SearchData&) const = default;
};

} // namespace halix
