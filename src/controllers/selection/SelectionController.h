#pragma once

#include "state/Holder.h"

#include <optional>
#include <utility>

namespace halix {

// The selected record of a page, held by its key (a name, an id or a position), never as a
// copy: the page reads the record from the current list, so an edit made elsewhere is never
// overwritten by a stale copy. A key that names no record selects nothing.
template <class Key> class SelectionController : public state::Holder<std::optional<Key>>
{
public:
    bool hasSelection() const { return this->get().has_value(); }
    bool isSelected(const Key& key) const { return this->get() == key; }

    void select(Key key) { this->set(std::move(key)); }
    // Selecting the selected record again clears the selection.
    void toggle(Key key)
    {
        if (isSelected(key))
            resetSelection();
        else
            select(std::move(key));
    }
    void resetSelection() { this->set(std::nullopt); }
};

} // namespace halix
