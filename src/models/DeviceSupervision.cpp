/*
 * Turns a websocket message into an event or a text saying why it is refused. The message is
 * parsed, checked to be an object, and checked key by key before the typed read, so that the read
 * meets no value of the wrong type.
 */
#include "models/DeviceSupervision.h"

namespace halix::models {

using namespace json;

const Fields<DeviceSupervision>& DeviceSupervision::jsonFields()
{
    static const Fields<DeviceSupervision> f{
        optional("event", &DeviceSupervision::event),   optional("device", &DeviceSupervision::device),
        optional("status", &DeviceSupervision::status), optional("action", &DeviceSupervision::action),
        optional("result", &DeviceSupervision::result),
    };
    return f;
}

namespace {

// Why a key's value cannot be read into its field, or a null text: "status" is a number, the
// other keys are texts, and null is no value.
QString misfit(const std::string& key, const Json& value)
{
    // Null and unknown keys pass, so {"other": [1]} is not refused. The null text returned
    // matters, as fromText tests isNull().
    if (value.is_null() || DeviceSupervision::jsonFields().indexOf(key) < 0)
        return {};
    // A new numeric field must be named here too, or its numbers are refused as not being strings.
    const bool number = key == "status";
    if (number ? value.is_number() : value.is_string())
        return {};
    return toQString(key) + (number ? QStringLiteral(": expected a number") : QStringLiteral(": expected a string"));
}

} // namespace

DeviceSupervision::Reading DeviceSupervision::fromText(const QString& text)
{
    // Kept in a named variable because the string_view below points into its buffer.
    const QByteArray bytes = text.toUtf8();
    std::optional<ReadError> error;
    const std::optional<Json> value =
        tryParse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
    if (!value)
        return {std::nullopt, QStringLiteral("not JSON: ") + QString::fromUtf8(error->what())};
    // Must come before get_ref, which needs an object; a lone array, number or null stops here.
    if (!value->is_object())
        return {std::nullopt, QStringLiteral("not a JSON object")};
    // Stops at the first misfit: {"status": "2"} is refused with "status: expected a number".
    for (const auto& [key, field] : value->get_ref<const Json::object_t&>())
        if (QString refusal = misfit(key, field); !refusal.isNull())
            return {std::nullopt, refusal};
    return {read<DeviceSupervision>(*value), {}};
}

} // namespace halix::models
