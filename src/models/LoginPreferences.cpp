#include "models/LoginPreferences.h"

namespace halix {

const json::Fields<LoginPreferences>& LoginPreferences::jsonFields()
{
    static const json::Fields<LoginPreferences> fields{
        json::required("token", &LoginPreferences::token),
        json::required("refreshToken", &LoginPreferences::refreshToken),
        json::required("tokenType", &LoginPreferences::tokenType),
        json::defaulted("isClient", &LoginPreferences::isClient, false),
    };
    return fields;
}

namespace {

const json::Json& member(const json::Json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end())
        throw json::ReadError(QString::fromLatin1(key), QStringLiteral("missing"));
    return *it;
}

} // namespace

LoginPreferences LoginPreferences::fromTokenAnswer(const json::Json& answer)
{
    if (!answer.is_object())
        throw json::ReadError({}, QStringLiteral("expected an object"));
    LoginPreferences out;
    const json::Json& type = member(answer, "token_type");
    if (!type.is_number_integer())
        throw json::ReadError(QStringLiteral("token_type"), QStringLiteral("expected a whole number"));
    out.tokenType = json::readValue<qint64>(type);
    const json::Json& token = member(answer, "token");
    if (!token.is_string())
        throw json::ReadError(QStringLiteral("token"), QStringLiteral("expected a string"));
    out.token = json::toQString(token.get<std::string>());
    const json::Json& refresh = member(answer, "refresh_token");
    if (!refresh.is_string())
        throw json::ReadError(QStringLiteral("refresh_token"), QStringLiteral("expected a string"));
    out.refreshToken = json::toQString(refresh.get<std::string>());
    auto client = answer.find("client");
    out.isClient = client != answer.end() && client->is_boolean() && client->get<bool>();
    return out;
}

} // namespace halix
