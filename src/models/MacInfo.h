/*
 * Plain value records for phone provisioning, whose JSON form comes from the field tables that
 * jsonFields() returns.
 */
#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>

namespace halix::models {

// Provisioning of one phone MAC address; carried unchanged.
struct MacInfo
{
    QString mac;
    QString connectionType;
    QString transport;
    QString codec;
    QString dtmf;
    bool nat = false;
    bool video = false;
    bool canReinvite = false;
    bool rtpCypher = false;
    bool useDHCP = false;
    QString ip;
    QString netMask;
    QString gateway;
    QString dns;
    QString vlan;
    QString sari;

    static const json::Fields<MacInfo>& jsonFields();
    // Compares member by member, so a difference in one field, even the letter case of `mac`,
    // makes two records unequal.
    bool operator==(const MacInfo&) const = default;
};

struct MacDrivers
{
    QList<MacInfo> macInfos;

    static const json::Fields<MacDrivers>& jsonFields();
    bool operator==(const MacDrivers&) const = default;
};

} // namespace halix::models
