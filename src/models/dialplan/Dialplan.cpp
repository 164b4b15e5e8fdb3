/*
 * Maps a dialplan to and from JSON through one field table, used for both reading and writing, and
 * orders dialplans by label.
 */
#include "models/dialplan/Dialplan.h"

#include "models/dialplan/ModuleFields.h"

#include <algorithm>

namespace halix {

const json::Fields<Dialplan>& Dialplan::jsonFields()
{
    static const json::Fields<Dialplan> fields{
        json::required("name", &Dialplan::name),
        json::required("label", &Dialplan::label),
        json::required("modules", &Dialplan::modules),
        json::required("allowedUsers", &Dialplan::allowedUsers),
    };
    return fields;
}

Dialplan Dialplan::fromJson(const json::Json& object)
{
    return json::read<Dialplan>(object);
}

json::Json Dialplan::toJson() const
{
    return json::write(*this);
}

int Dialplan::compareTo(const Dialplan& other) const
{
    const auto* a = label.utf16();
    const auto* b = other.label.utf16();
    const auto aEnd = a + label.size();
    const auto bEnd = b + other.label.size();
    // Finds the first differing code unit, stopping at the shorter label's end. A label that is a
    // prefix of the other sorts first: "Ab" against "Abc" gives -1.
    const auto [ai, bi] = std::mismatch(a, aEnd, b, bEnd);
    if (ai == aEnd)
        return bi == bEnd ? 0 : -1;
    if (bi == bEnd)
        return 1;
    // Code units compare by number, so capitals precede small letters: "Zoo" (0x5A) comes before
    // "abc" (0x61).
    return *ai < *bi ? -1 : 1;
}

} // namespace halix
