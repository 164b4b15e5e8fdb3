#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>

namespace halix::models {

// An internal short code that starts a dialplan.
struct InternalCode
{
    QString code;
    QString dialplan;

    static const json::Fields<InternalCode>& jsonFields();
    bool operator==(const InternalCode&) const = default;
};

struct InternalCodes
{
    QList<InternalCode> allCodes;

    static const json::Fields<InternalCodes>& jsonFields();
    bool operator==(const InternalCodes&) const = default;
};

} // namespace halix::models
