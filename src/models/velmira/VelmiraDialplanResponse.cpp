/*
 * Converts one stream event between JSON and its struct. Small helpers tell required keys from
 * optional ones, and the first problem throws json::ReadError, so a caller gets a whole event or
 * none. Writing puts null for an absent optional, which reading turns back into none.
 */
#include "models/velmira/VelmiraDialplanResponse.h"

#include <cmath>

namespace halix {

namespace {

// A key that holds null counts as present here; the type check of the caller then rejects it.
const json::Json& field(const json::Json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end())
        throw json::ReadError(QString::fromLatin1(key), QStringLiteral("missing"));
    return *it;
}

QString requiredText(const json::Json& object, const char* key)
{
    const auto& value = field(object, key);
    if (!value.is_string())
        throw json::ReadError(QString::fromLatin1(key), QStringLiteral("not a text"));
    return json::toQString(value.get<std::string>());
}

// A missing key and an explicit null both give none; any other value that is not a text throws.
std::optional<QString> optionalText(const json::Json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw json::ReadError(QString::fromLatin1(key), QStringLiteral("not a text"));
    return json::toQString(it->get<std::string>());
}

json::Json orNull(const std::optional<QString>& value)
{
    return value ? json::Json(json::toStd(*value)) : json::Json(nullptr);
}

} // namespace

VelmiraDialplanResponse VelmiraDialplanResponse::fromJson(const json::Json& object)
{
    if (!object.is_object())
        throw json::ReadError(QString(), QStringLiteral("not an object"));
    VelmiraDialplanResponse r;
    const auto& type = field(object, "messageType");
    if (type.is_number_integer()) {
        r.messageType = type.get<int>();
    } else if (type.is_number_float()) {
        // A fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
        const double value = std::trunc(type.get<double>());
        // Tested before the cast, because converting a double that does not fit into an int is
        // undefined behaviour. NaN and the infinities come through trunc() unchanged and are
        // caught here too.
        if (!std::isfinite(value) || value > 2147483647.0 || value < -2147483648.0)
            throw json::ReadError(QStringLiteral("messageType"), QStringLiteral("out of range"));
        r.messageType = static_cast<int>(value);
    } else {
        throw json::ReadError(QStringLiteral("messageType"), QStringLiteral("not a number"));
    }
    r.sessionId = optionalText(object, "sessionId");
    r.answer = requiredText(object, "answer");
    r.dialog = optionalText(object, "dialog");
    r.dialplanName = requiredText(object, "dialplanName");
    r.moduleType = optionalText(object, "moduleType");
    r.moduleName = optionalText(object, "moduleName");
    return r;
}

json::Json VelmiraDialplanResponse::toJson() const
{
    json::Json o = json::Json::object();
    json::append(o, "messageType", messageType);
    json::append(o, "sessionId", orNull(sessionId));
    json::append(o, "answer", json::toStd(answer));
    json::append(o, "dialog", orNull(dialog));
    json::append(o, "dialplanName", json::toStd(dialplanName));
    json::append(o, "moduleType", orNull(moduleType));
    json::append(o, "moduleName", orNull(moduleName));
    return o;
}

} // namespace halix
