#pragma once

#include "models/dialplan/Dialplan.h"

namespace halix {

// The "dialPlans" section of the configuration document.
struct Dialplans
{
    QList<Dialplan> allDialPlans;

    static Dialplans fromJson(const json::Json& object);
    json::Json toJson() const;
    static const json::Fields<Dialplans>& jsonFields();

    friend bool operator==(const Dialplans&, const Dialplans&) = default;
};

} // namespace halix
