#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>

namespace halix::models {

// One commune of the geographic service: its official code and its name.
struct InseeData
{
    QString code;
    QString nom;

    static const json::Fields<InseeData>& jsonFields();

    // "nom (code)".
    QString toString() const { return nom + QStringLiteral(" (") + code + QLatin1Char(')'); }

    bool operator==(const InseeData&) const = default;
};

using InseeDataList = QList<InseeData>;

} // namespace halix::models
