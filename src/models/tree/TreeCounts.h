/*
 * Holds usage counts that may each be absent and converts them from and to JSON.
 */
#pragma once

#include "models/json/OrderedMap.h"
#include "models/json/Record.h"

namespace halix {

// The usage counts of the signed-in company.
struct TreeCounts
{
    std::optional<qint64> userLimit;
    // None stays distinct from 0 here; the company home page shows both as 0.
    std::optional<qint64> usersCount;
    std::optional<qint64> devicesCount;
    std::optional<json::OrderedMap<qint64>> options;

    static const json::Fields<TreeCounts>& jsonFields();
    static TreeCounts fromJson(const json::Json& object) { return json::read<TreeCounts>(object); }
    json::Json toJson() const { return json::write(*this); }
    bool operator==(const TreeCounts&) const = default;
};

} // namespace halix
