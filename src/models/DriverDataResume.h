#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>

#include <optional>

namespace halix::models {

// One driver of the catalogue: the value stored in a device's `driver`, its label and a small
// Base64 picture.
struct DriverDataResume
{
    QString name;
    QString label;
    std::optional<QString> imageData;

    static const json::Fields<DriverDataResume>& jsonFields();
    bool operator==(const DriverDataResume&) const = default;
};

// The catalogue answer: {"drivers_infos": [...]}.
struct DriverDataResumeList
{
    QList<DriverDataResume> driversInfos;

    static const json::Fields<DriverDataResumeList>& jsonFields();
    bool operator==(const DriverDataResumeList&) const = default;
};

} // namespace halix::models
