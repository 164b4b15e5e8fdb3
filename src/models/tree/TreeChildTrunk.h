#pragma once

#include "models/json/Record.h"

namespace halix {

// The outgoing SIP trunk of a site. A copy with changes never replaces isGateway, codec or
// dtmf.
struct TreeChildTrunk
{
    bool active = false;
    bool isGateway = false;
    std::optional<QString> domain; // JSON "domaine"
    qint64 port = 0;
    std::optional<QString> codec;
    std::optional<QString> dtmf;
    bool useCredentials = false; // JSON "UseCredentials"
    std::optional<QString> username;
    std::optional<QString> password;
    bool registered = false; // JSON "register"

    static const json::Fields<TreeChildTrunk>& jsonFields();
    static TreeChildTrunk fromJson(const json::Json& object) { return json::read<TreeChildTrunk>(object); }
    json::Json toJson() const { return json::write(*this); }
    bool operator==(const TreeChildTrunk&) const = default;
};

} // namespace halix
