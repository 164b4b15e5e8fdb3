#pragma once

#include "models/AdminConfig.h"
#include "models/Device.h"
#include "models/DriverDataResume.h"
#include "models/User.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace halix {

// Rules of the device detail tabs and of the devices table.
class DeviceFormUtils
{
public:
    // The device after its driver became `driver`: the first "SIP_" becomes "SIPS_" for the
    // mobile softphone, the first "SIPS_" becomes "SIP_" for any other driver; the MSISDN is
    // kept only for unified communication.
    static models::Device withDriver(models::Device device, const QString& driver);

    // How a driver of the catalogue is named in lists: unified communication by its translated
    // name, any other by its catalogue label.
    static QString driverLabel(const models::DriverDataResume& entry);

    // The mobile numbers (beginning 06 or 07) of the site that no other device holds as
    // `msisdn`, in the parameters' order.
    static QStringList msisdnChoices(const models::AdminConfig& params, const QList<models::Device>& devices,
                                     const QString& deviceName);

    // The provisioning link of a device of driver label `driverLabel` (any case), under the
    // API base `base`. The context and the MAC are percent-encoded (":" kept).
    static QString provisioningLink(const QUrl& base, const QString& context, const QString& mac,
                                    const QString& driverLabel);

    // The VLAN rule: empty, or a whole number from 0 to 4094.
    static std::optional<QString> vlanError(const QString& text);
    // The stored form of an accepted VLAN: "" or the decimal text.
    static QString vlanText(const QString& text);

    // Device name to the internal number of the first user (in list order) listing it.
    static QHash<QString, QString> numberIndex(const QList<models::User>& users);
};

} // namespace halix
