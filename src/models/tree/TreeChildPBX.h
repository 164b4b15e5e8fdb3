#pragma once

#include "models/tree/TreeChildPBXUser.h"

namespace halix {

// The link of a site to an external PBX.
struct TreeChildPBX
{
    bool active = false;
    bool outgoing = false;
    std::optional<QString> domain; // JSON "domaine"
    qint64 port = 0;
    QList<TreeChildPBXUser> pbxUsers;

    static const json::Fields<TreeChildPBX>& jsonFields();
    static TreeChildPBX fromJson(const json::Json& object) { return json::read<TreeChildPBX>(object); }
    json::Json toJson() const { return json::write(*this); }
    bool operator==(const TreeChildPBX&) const = default;
};

} // namespace halix
