#pragma once

#include "models/dialplan/Dialplan.h"

#include <QList>
#include <QString>

namespace halix::models {

// A starred dialplan module and the dialplan that holds it. Never stored.
struct Favourite
{
    QString dialplanName;
    ModulePtr module;

    // The key of a favourite: `dialplanName`, " - " and the module's `name`.
    QString toString() const;
    // By the module's label, or its default label when it has none; plain text order.
    int compareTo(const Favourite& other) const;
    json::Json toJson() const;
    // The module's label when set and not empty, else its translated default label.
    QString displayLabel() const;
    bool operator==(const Favourite& other) const
    {
        return dialplanName == other.dialplanName && module == other.module;
    }

    // Every starred module of every dialplan, in dialplan order then module order.
    static QList<Favourite> fromDialplans(const QList<Dialplan>& dialplans);
};

} // namespace halix::models
