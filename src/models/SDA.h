#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>

namespace halix::models {

// One external number of the site with its number type.
struct SDA
{
    QString number;
    qint64 numberType = 0;

    static const json::Fields<SDA>& jsonFields();

    // By `number`, character by character ("0123" before "10" before "9").
    int compareTo(const SDA& other) const;

    bool operator==(const SDA&) const = default;
};

// The answer of the external numbers request.
struct SDAList
{
    QList<SDA> numbers;

    static const json::Fields<SDAList>& jsonFields();
    bool operator==(const SDAList&) const = default;
};

} // namespace halix::models
