#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace halix::models {

// Routes calls arriving on some external numbers to a dialplan or a conference.
struct IncomingRoute
{
    QString label;
    QString type = QStringLiteral("DialPlan");
    QString language;
    QString email;
    QString dialplan;
    QStringList sdas;

    static const json::Fields<IncomingRoute>& jsonFields();

    // By the text of label, type, language, email and dialplan joined with nothing between
    // them, character by character.
    int compareTo(const IncomingRoute& other) const;

    bool operator==(const IncomingRoute&) const = default;
};

struct IncomingRoutes
{
    QList<IncomingRoute> allRoutes;

    static const json::Fields<IncomingRoutes>& jsonFields();
    bool operator==(const IncomingRoutes&) const = default;
};

} // namespace halix::models
