#pragma once

#include "models/json/Record.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace halix::models {

// A contact of the site's shared directory (kept on the server, outside the document).
struct Contact
{
    qint64 id = 0;
    std::optional<QString> owner;
    QString name;
    std::optional<QString> email;
    std::optional<QString> adress;
    std::optional<QString> note;
    std::optional<QString> short_;
    QString firstname;
    QString companyRealName;
    std::optional<QString> photoURL;
    std::optional<QStringList> phones;
    std::optional<QStringList> mobiles;
    std::optional<QString> shortCall;
    // The downloaded photo (a null image when none); never read nor written.
    QImage photo;

    static const json::Fields<Contact>& jsonFields();

    // By `id`.
    int compareTo(const Contact& other) const;
    // "name firstname".
    QString toString() const;

    bool operator==(const Contact&) const = default;
};

// The answer of the directory listing.
struct Contacts
{
    QList<Contact> contacts;

    static const json::Fields<Contacts>& jsonFields();
    bool operator==(const Contacts&) const = default;
};

} // namespace halix::models
