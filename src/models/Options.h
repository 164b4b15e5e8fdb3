#pragma once

#include "models/json/OrderedTextMap.h"

namespace halix {

// The site's feature switches, derived from the options of its PBX parameters.
struct Options
{
    bool conf = false;      // the conferences page is offered
    qint64 rai = 3;         // the most choices a RAI module may have
    bool callRecord = false; // the call-recording module is offered

    // "Conf" and "CallRecord" are on only for exactly "yes"; "Rai" read as a whole number,
    // 3 when absent or not one. Other keys are ignored.
    static Options fromOptionMap(const json::OrderedTextMap& options);

    bool operator==(const Options&) const = default;
};

} // namespace halix
