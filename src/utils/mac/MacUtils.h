#pragma once

#include "models/AccountConfig.h"

#include <QString>
#include <QStringList>

namespace halix {

class MacUtils
{
public:
    // The MAC choices of a device or hotel line of driver `driver` whose MAC is `mac`: `mac`
    // itself when not empty, then the lower-case MAC of every device and then every hotel
    // line of that driver (compared in lower case) with a MAC, each text once.
    static QStringList findAllMacs(const models::AccountConfig& document, const QString& driver, const QString& mac);
};

} // namespace halix
