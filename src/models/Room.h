#pragma once

#include "models/json/Record.h"

#include <QString>

namespace halix::models {

// One room line of the hotel.
struct Room
{
    qint64 number = 0;
    QString language;
    QString sip;
    QString pass;
    QString driver;
    QString mac;
    QString macID;
    QString affName;
    QString sda;
    qint64 port = 0;
    bool isLocal = false;

    static const json::Fields<Room>& jsonFields();

    // By `sip`, character by character ("_10" before "_9").
    int compareTo(const Room& other) const;

    bool operator==(const Room&) const = default;
};

} // namespace halix::models
