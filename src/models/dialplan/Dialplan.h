#pragma once

#include "models/dialplan/DialplanModule.h"
#include "models/json/Record.h"

#include <QList>
#include <QString>

namespace halix {

// A named graph of modules; other records refer to it by `name`.
struct Dialplan
{
    QString name;
    QString label;
    // In stored order. A copy shares the list of its source.
    QList<ModulePtr> modules;
    QList<QString> allowedUsers;

    static Dialplan fromJson(const json::Json& object);
    json::Json toJson() const;
    static const json::Fields<Dialplan>& jsonFields();

    // Orders by label alone, by UTF-16 code units, no locale: <0, 0 or >0.
    int compareTo(const Dialplan& other) const;

    // Same modules (by identity) and same fields.
    friend bool operator==(const Dialplan&, const Dialplan&) = default;
};

} // namespace halix
