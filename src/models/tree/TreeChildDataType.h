#pragma once

#include <QtGlobal>

namespace halix {

// The sales model of a site, as the integer code "pbx_type".
enum class TreeChildDataType { API = 0, V1_USERS = 1, V1_CHANNELS = 2, V2_USERS = 3, V2_CHANNELS = 4, DEFAULT = 5 };

namespace TreeChildDataTypeExtension {
inline qint64 getInt(TreeChildDataType type)
{
    return static_cast<qint64>(type);
}
// 0 to 4 name their member; every other code stands for DEFAULT.
inline TreeChildDataType fromInt(qint64 code)
{
    return code >= 0 && code <= 4 ? static_cast<TreeChildDataType>(code) : TreeChildDataType::DEFAULT;
}
} // namespace TreeChildDataTypeExtension

} // namespace halix
