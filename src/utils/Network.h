#pragma once

#include <QMap>
#include <QString>

class QNetworkAccessManager;

namespace halix {

// Request headers: name to text.
using Headers = QMap<QString, QString>;

// The one network access manager of the console (REST calls, uploads, event streams).
// Lives on the interface thread for the whole run.
QNetworkAccessManager& sharedNetworkManager();

} // namespace halix
