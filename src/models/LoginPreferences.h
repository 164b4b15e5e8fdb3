#pragma once

#include "models/json/Record.h"

namespace halix {

// The token set given by sign-in, refresh and site-token creation; stored as JSON under
// "login_preferences" when the administrator asks to be remembered.
struct LoginPreferences
{
    QString token;
    QString refreshToken;
    qint64 tokenType = 0;
    bool isClient = false;

    static const json::Fields<LoginPreferences>& jsonFields();
    static LoginPreferences fromJson(const json::Json& object) { return json::read<LoginPreferences>(object); }
    json::Json toJson() const { return json::write(*this); }

    // The server's form: "token", "refresh_token", "token_type" (a whole number), "client"
    // (false when absent or not a boolean). Throws json::ReadError.
    static LoginPreferences fromTokenAnswer(const json::Json& answer);

    bool operator==(const LoginPreferences&) const = default;
};

} // namespace halix
