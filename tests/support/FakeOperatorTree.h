#pragma once

#include "models/json/Json.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>

namespace halix::test {

class FakeOperator;

// What the company administration routes (admin/ and custom/ for tree nodes) keep beside the
// tree document: each node's details, a site's available options, numbers and trunk status,
// and each node's logo. Loaded from sample-site/tree-details.json; a node without details
// there gets plain generated ones.
class FakeTreeStore : public QObject
{
public:
    explicit FakeTreeStore(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("fakeTreeStore")); }

    QHash<QString, json::Json> details;          // getPbxParams answers
    QHash<QString, json::Json> availableOptions; // the "options" objects
    QHash<QString, QStringList> sdas;
    QHash<QString, QString> trunkStatus;
    QHash<QString, QByteArray> logos;
    int createdCount = 0;
    int resetCount = 0;

    // The node's details, generated when it has none yet.
    json::Json& detailsOf(const QString& sandbox, const QString& label);
};

// The store of a server.
FakeTreeStore& fakeTreeStore(FakeOperator& server);

// The logo of a node that has had none uploaded: a picture, a PNG.
const QByteArray& fakeNodeLogo();

} // namespace halix::test
