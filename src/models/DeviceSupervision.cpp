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

DeviceSupervision DeviceSupervision::fromText(const QString& text)
{
    Json value;
    try {
        value = parse(text.toUtf8());
    } catch (const std::exception& e) {
        throw ReadError(QString(), QStringLiteral("not JSON: ") + QString::fromUtf8(e.what()));
    }
    if (!value.is_object())
        throw ReadError(QString(), QStringLiteral("not a JSON object"));
    return read<DeviceSupervision>(value);
}

} // namespace halix::models
