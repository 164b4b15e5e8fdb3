#pragma once

#include "support/FakeOperator.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace halix::test {

// The shared contact directory of one site, as the local operator service keeps it.
struct FakeContactDirectory
{
    QList<json::Json> contacts;        // in list order, with the server's keys
    QHash<QString, QByteArray> photos; // by photo reference
    qint64 nextId = 100;
    QList<QByteArray> imports; // the files received by the import, in order
};

// The directory of a site, made from the sample directory on first use.
FakeContactDirectory& fakeContacts(FakeOperator& server, const QString& sandbox);

// A small PNG picture of one colour (the sample photos).
QByteArray fakePng(quint32 argb, int size = 8);

// The service's own CSV form: a header line "name;firstname;company;email;phones;mobiles",
// then one line per contact, CRLF-ended, lists joined by "|".
QByteArray fakeContactsCsv(const FakeContactDirectory& directory);

} // namespace halix::test
