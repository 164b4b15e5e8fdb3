/*
 * Reads the token set from two JSON shapes: the stored one, described by the field table with keys
 * such as "refreshToken", and the server's answer, read by hand with keys such as "refresh_token".
 * The second path checks each required member before copying it and throws json::ReadError with
 * the key at fault, so a caller gets a complete set or none.
 */
#include "models/LoginPreferences.h"

namespace halix {

const json::Fields<LoginPreferences>& LoginPreferences::jsonFields()
{
    static const json::Fields<LoginPreferences> fields{
        json::secret(json::required("token", &LoginPreferences::token)),
        json::secret(json::required("refreshToken", &LoginPreferences::refreshToken)),
        json::required("tokenType", &LoginPreferences::tokenType),
        json::defaulted("isClient", &LoginPreferences::isClient, false),
    };
    return fields;
}

namespace {

// The result refers into `object`, which must outlive it. A key that is present with a null value
// passes here and is left to the caller's type check.
const json::Json& member(const json::Json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end())
        throw json::ReadError(QString::fromLatin1(key), QStringLiteral("missing"));
    return *it;
}

// A token goes into a header as it is: only the characters of a bearer token (letters,
// digits, "-._~+/" and trailing "=") are accepted.
QString tokenText(const json::Json& value, const char* key)
{
    if (!value.is_string())
        throw json::ReadError(QString::fromLatin1(key), QStringLiteral("expected a string"));
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t i = 0;
    auto isTokenChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~' || c == '+' || c == '/';
    };
    while (i < text.size() && isTokenChar(text[i]))
        ++i;
    // Marks where the padding may begin. "ab==" gives body 2 and i 4, the full length, and is
    // accepted; "==" gives body 0, and "a=b" stops at 2 of 3, so both are refused.
    const std::size_t body = i;
    while (i < text.size() && text[i] == '=')
        ++i;
    if (body == 0 || i != text.size())
        throw json::ReadError(QString::fromLatin1(key), QStringLiteral("not a valid token"));
    return json::toQString(text);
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
    out.token = tokenText(member(answer, "token"), "token");
    out.refreshToken = tokenText(member(answer, "refresh_token"), "refresh_token");
    auto client = answer.find("client");
    // The order of the tests matters: the iterator is read only once it is known not to be the
    // end, and the value only once it is known to be a boolean.
    out.isClient = client != answer.end() && client->is_boolean() && client->get<bool>();
    return out;
}

} // namespace halix
