#pragma once

#include "models/json/OrderedMap.h"
#include "models/json/OrderedTextMap.h"
#include "models/tree/TreeChildPBX.h"
#include "models/tree/TreeChildTrunk.h"

namespace halix {

// The node options a site's options tab switches, with their keys.
enum class TreeChildDataOption { RECORD, VELMIRA, PREMIUM_SOFTPHONE };
namespace TreeChildDataOptionExtension {
QString getString(TreeChildDataOption option);
}

// The editable details of one node of the company tree. The last six fields live only in
// the console and are never written; a copy with changes never replaces login.
struct TreeChildData
{
    qint64 type = 5; // JSON "pbx_type", a TreeChildDataType code
    QString label;
    QString login;
    QString password;
    QString userpass;
    std::optional<json::OrderedTextMap> options;
    std::optional<qint64> maxUsers; // JSON "extension_limit"
    qint64 externalCallLimit = 0;
    bool limitAllCall = true;
    qint64 plageMin = 0;
    qint64 plageMax = 0;
    std::optional<TreeChildTrunk> trunk;
    std::optional<TreeChildPBX> pbx; // JSON "externPbxTrunk"
    std::optional<json::OrderedMap<bool>> rights; // JSON "user_rigths"

    std::optional<QString> sandbox;
    bool hasChanged = false;
    std::optional<json::OrderedTextMap> availableOptions;
    QList<QString> sdas;
    std::optional<QString> minSda;
    std::optional<QString> maxSda;

    static const json::Fields<TreeChildData>& jsonFields();
    static TreeChildData fromJson(const json::Json& object) { return json::read<TreeChildData>(object); }
    json::Json toJson() const { return json::write(*this); }
    bool operator==(const TreeChildData&) const = default;
};

} // namespace halix
