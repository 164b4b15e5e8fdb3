#pragma once

#include <QString>

#include <optional>

namespace halix {

// The sign-in form's values. Copy with changes: copy the struct and assign.
struct LoginData
{
    std::optional<QString> domain;
    std::optional<QString> user;
    std::optional<QString> password;
    bool rememberMe = false;

    bool operator==(const LoginData&) const = default;
};

} // namespace halix
