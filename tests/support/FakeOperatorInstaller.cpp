// The provisioning service's files: "getFile/<name>" serves an installer or its detached
// signature "<name>.sig", as a test put them there.
#include "support/FakeOperatorInstaller.h"

#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"

#include <QHash>

namespace halix::test {

namespace {

// Keeps the files set for each server in one process-wide table, keyed by the server's address,
// and serves them by name. The route reads the table at each request, so files may be set or
// cleared before or after the routes are registered.
QHash<const FakeOperator*, QHash<QString, QByteArray>>& files()
{
    static QHash<const FakeOperator*, QHash<QString, QByteArray>> table;
    return table;
}

} // namespace

void setProvisioningFile(FakeOperator& server, const QString& name, const QByteArray& content)
{
    files()[&server].insert(name, content);
}

void clearProvisioningFiles(FakeOperator& server)
{
    files().remove(&server);
}

void registerInstallerRoutes(FakeOperator& server)
{
    // A later server could be allocated at the same address and would then inherit these files.
    // The pointer is captured as a key and is not dereferenced.
    QObject::connect(&server, &QObject::destroyed, [key = &server] { files().remove(key); });
    server.provisioningRoute("GET", QStringLiteral("getFile/{name}"),
                             [](FakeOperator& self, const FakeRequest& request) {
                                 const QString name = request.captures.value(QStringLiteral("name"));
                                 // value() gives an empty hash for a server without files, so that
                                 // case ends in the 404 too.
                                 const auto served = files().value(&self);
                                 if (!served.contains(name))
                                     return FakeResponse::error(404, QStringLiteral("Unknown file"));
                                 return FakeResponse::text(200, served.value(name), "application/octet-stream");
                             });
}

} // namespace halix::test
