#pragma once

#include "components/OrvoCombobox.h"

namespace halix::ui {

// The columns chooser of a table's search bar: the searchable column labels, the chosen ones
// ticked. A class of its own so that the table finds it by type.
class SearchFilters : public OrvoMultiCombobox<QString>
{
    Q_OBJECT

public:
    SearchFilters(const Values& values, const QStringList& chosen, QWidget* parent = nullptr)
        : OrvoMultiCombobox<QString>(QStringLiteral("shared.filters"), values, chosen, false, parent)
    {}
};

} // namespace halix::ui
