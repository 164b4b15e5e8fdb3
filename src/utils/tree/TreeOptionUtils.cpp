/*
 * Reads and writes node options, which are held as text under a key. Both writers go through
 * withOption, so the caller's details stay unchanged.
 */
#include "utils/tree/TreeOptionUtils.h"

namespace halix {

namespace {
TreeChildData withOption(const TreeChildData& data, const QString& key, const QString& text)
{
    TreeChildData copy = data;
    // Details without options start from an empty map, so a first option can be set.
    json::OrderedTextMap options = copy.options.value_or(json::OrderedTextMap{});
    options.insert(key, text);
    copy.options = std::move(options);
    // The mark is set even when the new text equals the old one.
    copy.hasChanged = true;
    return copy;
}
} // namespace

bool TreeOptionUtils::isOn(const std::optional<json::OrderedTextMap>& options, const QString& key)
{
    const auto text = options ? options->value(key) : std::nullopt;
    // The comparison is case-sensitive, so "False" and an empty text both read as on.
    return text && *text != QLatin1String("false") && *text != QLatin1String("no");
}

qint64 TreeOptionUtils::quantity(const std::optional<json::OrderedTextMap>& options, const QString& key)
{
    const auto text = options ? options->value(key) : std::nullopt;
    // `ok` stays false without a text; "12" gives 12 and "12a" gives 0.
    bool ok = false;
    const qint64 value = text ? text->toLongLong(&ok) : 0;
    return ok ? value : 0;
}

TreeChildData TreeOptionUtils::withSwitch(const TreeChildData& data, const QString& key, bool on)
{
    return withOption(data, key, on ? QStringLiteral("true") : QStringLiteral("false"));
}

TreeChildData TreeOptionUtils::withQuantity(const TreeChildData& data, const QString& key, qint64 value)
{
    return withOption(data, key, QString::number(value));
}

} // namespace halix
