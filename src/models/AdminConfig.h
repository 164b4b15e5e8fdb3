#pragma once

#include "models/SDA.h"
#include "models/json/Record.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace halix::models {

// The PBX parameters of the signed-in site.
struct AdminConfig
{
    qint64 pbxType = 5;
    QString label = QStringLiteral("Quentaro");
    qint64 plageMin = 2;
    qint64 plageMax = 101;
    QList<SDA> allSda;
    qint64 externalCallLimit = 20;
    qint64 extensionLimit = 5;
    bool limitAllCall = false;
    json::OrderedTextMap options;
    std::optional<json::OrderedMap<bool>> userRigths;
    qint64 pjsipUdpPort = 14310;
    qint64 pjsipTcpPort = 14311;

    static const json::Fields<AdminConfig>& jsonFields();

    // The largest range the console lists number by number.
    static constexpr quint64 kMaxInternalNumbers = 1'000'000;

    // How many numbers the range holds (0 when reversed), without overflow.
    quint64 internalNumberCount() const;

    // The internal numbers from `plageMin` to `plageMax`, both included, ascending; empty
    // when the range is reversed. Throws std::length_error past kMaxInternalNumbers numbers.
    QList<qint64> getAllInternalNumbers() const;

    bool operator==(const AdminConfig&) const = default;
};

} // namespace halix::models
