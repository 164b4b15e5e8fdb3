#pragma once

#include "models/tree/TreeChildData.h"

namespace halix {

// The paid options of a tree node, as its options tab reads and writes them.
class TreeOptionUtils
{
public:
    // A switch's value: off without the key, for "false" and for "no"; on for any other text.
    static bool isOn(const std::optional<json::OrderedTextMap>& options, const QString& key);
    // A quantity's value: the text read as an integer, 0 when absent or not an integer.
    static qint64 quantity(const std::optional<json::OrderedTextMap>& options, const QString& key);
    // A copy of the details with the option switched ("true" or "false"), marked changed.
    static TreeChildData withSwitch(const TreeChildData& data, const QString& key, bool on);
    // A copy of the details with the option's quantity, marked changed.
    static TreeChildData withQuantity(const TreeChildData& data, const QString& key, qint64 value);
};

} // namespace halix
