#pragma once

#include "utils/SecretStore.h"

namespace halix {

// The operating system's secret store through QtKeychain (libsecret on Linux).
class KeychainStore : public SecretStore
{
public:
    explicit KeychainStore(QString service = QStringLiteral("halix"));

    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace halix
