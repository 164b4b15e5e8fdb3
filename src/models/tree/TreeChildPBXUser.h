#pragma once

#include "models/json/Record.h"

namespace halix {

// One line of a site's link to an external PBX.
struct TreeChildPBXUser
{
    std::optional<QString> login;
    std::optional<QString> password;
    std::optional<QString> sda;

    static const json::Fields<TreeChildPBXUser>& jsonFields();
    static TreeChildPBXUser fromJson(const json::Json& object) { return json::read<TreeChildPBXUser>(object); }
    json::Json toJson() const { return json::write(*this); }
    bool operator==(const TreeChildPBXUser&) const = default;
};

} // namespace halix
