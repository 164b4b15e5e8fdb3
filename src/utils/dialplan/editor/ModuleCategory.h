#pragma once

#include "models/dialplan/DialplanModule.h"

#include <QList>
#include <QString>

namespace halix {

// One block of the modules drawer: its title key and its template modules, in order.
// Templates carry an empty name at (0, 0); every use takes a named copy.
struct ModuleCategory
{
    QString title;
    QList<ModulePtr> modules;

    // The five categories; the record module only when call recording is on.
    static QList<ModuleCategory> all(bool callRecord);

    // The categories whose templates' translated names contain `filter` (ignoring case),
    // each holding only those templates; categories left empty are dropped.
    static QList<ModuleCategory> filtered(const QList<ModuleCategory>& categories, const QString& filter);

    // The translated name of a template: "dialplans.modules." + its default label.
    static QString displayName(const DialplanModule& module);
};

} // namespace halix
