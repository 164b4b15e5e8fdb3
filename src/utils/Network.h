#pragma once

#include <QNetworkAccessManager>

namespace halix {

// Placeholder until the shared network manager lands from the core services branch.
inline QNetworkAccessManager& sharedNetworkManager()
{
    static QNetworkAccessManager* manager = new QNetworkAccessManager();
    return *manager;
}

} // namespace halix
