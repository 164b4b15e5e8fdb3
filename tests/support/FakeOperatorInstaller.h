#pragma once

#include <QByteArray>
#include <QString>

namespace halix::test {

class FakeOperator;

// Files the provisioning service serves below "getFile/" (installers and their signatures).
void setProvisioningFile(FakeOperator& server, const QString& name, const QByteArray& content);
void clearProvisioningFiles(FakeOperator& server);

} // namespace halix::test
