#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace halix::models {

// One file of the site's music library. The configuration refers to it by `name`; the
// download and delete endpoints by `musicId`.
struct OrvoMusic
{
    qint64 musicId = 0;
    QString name;
    qint64 duration = 0; // whole seconds

    static const json::Fields<OrvoMusic>& jsonFields();

    bool operator==(const OrvoMusic&) const = default;
};

// The answer of "pbx/getMusicList", in the server's order.
struct OrvoMusics
{
    QList<OrvoMusic> musicsInfos;

    static const json::Fields<OrvoMusics>& jsonFields();
    // Throws json::ReadError naming the fault; one bad element fails the whole list.
    static OrvoMusics fromJson(const json::Json& value);
    json::Json toJson() const;

    bool operator==(const OrvoMusics&) const = default;
};

} // namespace halix::models

Q_DECLARE_METATYPE(halix::models::OrvoMusic)
