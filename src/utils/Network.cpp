#include "utils/Network.h"

#include <QNetworkAccessManager>

namespace halix {

QNetworkAccessManager& sharedNetworkManager()
{
    static QNetworkAccessManager* manager = new QNetworkAccessManager;
    return *manager;
}

} // namespace halix
