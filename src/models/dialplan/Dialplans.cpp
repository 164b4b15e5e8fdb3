/*
 * Reads and writes the list of dialplans through one field table, so both directions agree on the
 * key.
 */
#include "models/dialplan/Dialplans.h"

#include "models/dialplan/ModuleFields.h"

namespace halix {

const json::Fields<Dialplans>& Dialplans::jsonFields()
{
    // Built on the first call, then shared.
    static const json::Fields<Dialplans> fields{json::required("AllDialPlans", &Dialplans::allDialPlans)};
    return fields;
}

Dialplans Dialplans::fromJson(const json::Json& object)
{
    return json::read<Dialplans>(object);
}

json::Json Dialplans::toJson() const
{
    return json::write(*this);
}

} // namespace halix
