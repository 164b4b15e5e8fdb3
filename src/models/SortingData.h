#pragma once

#include <QString>

namespace halix {

// The last heading tapped on a table page, with the page it belongs to.
struct SortingData
{
    int columnIndex = 0;
    bool ascending = true;
    QString pageTitle;

    bool operator==(const SortingData&) const = default;
};

} // namespace halix
