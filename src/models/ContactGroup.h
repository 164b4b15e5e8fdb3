#pragma once

#include "models/json/Record.h"

#include <QList>
#include <QString>

namespace halix::models {

// A member of a contact group with its access mode.
struct ContactGroupUser
{
    QString username;
    QString chmod;

    static const json::Fields<ContactGroupUser>& jsonFields();
    bool operator==(const ContactGroupUser&) const = default;
};

// A group of the shared directory.
struct ContactGroup
{
    QString groupName;
    QString label;
    QList<ContactGroupUser> listUsers;

    static const json::Fields<ContactGroup>& jsonFields();

    // By `groupName`, character by character.
    int compareTo(const ContactGroup& other) const;

    bool operator==(const ContactGroup&) const = default;
};

struct ContactGrps
{
    QList<ContactGroup> listeGroupes;

    static const json::Fields<ContactGrps>& jsonFields();
    bool operator==(const ContactGrps&) const = default;
};

} // namespace halix::models
