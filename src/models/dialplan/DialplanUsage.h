#pragma once

#include <QString>

namespace halix {

// One row of the table telling where a dialplan is used.
struct DialplanUsage
{
    // Title key of the page where the use is made ("global", "users", "inbound_routes",
    // "internal_codes").
    QString pageTitle;
    QString label;
    // True when `label` is a translation key.
    bool translate = false;

    friend bool operator==(const DialplanUsage&, const DialplanUsage&) = default;
};

} // namespace halix
