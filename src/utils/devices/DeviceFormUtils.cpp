/*
 * Holds the stateless rules that turn device form input into stored values, choices, labels and
 * links. Changing a driver also rewrites the SIP name and may drop the mobile number, so callers
 * take back a whole Device rather than a single field. The VLAN functions work as a pair:
 * vlanError judges the typed text, and vlanText converts it only once it has been accepted.
 */
#include "utils/devices/DeviceFormUtils.h"

#include "constants/Constants.h"
#include "constants/Validators.h"
#include "i18n/Translation.h"

namespace halix {

using namespace models;

namespace {

const QString kMobileSoftphone = QStringLiteral("SoftPhone VM");
const QString kUnified = QStringLiteral("comunifié");

QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, ":"));
}

} // namespace

Device DeviceFormUtils::withDriver(Device device, const QString& driver)
{
    device.driver = driver;
    // "SIP_" does not occur inside "SIPS_", so a name already in the wanted form is left alone.
    // For the softphone "SIP_12" becomes "SIPS_12", and a second call finds nothing to replace.
    const QString from = driver == kMobileSoftphone ? QStringLiteral("SIP_") : QStringLiteral("SIPS_");
    const QString to = driver == kMobileSoftphone ? QStringLiteral("SIPS_") : QStringLiteral("SIP_");
    const qsizetype at = device.sip.indexOf(from);
    if (at >= 0)
        device.sip.replace(at, from.size(), to);
    if (driver != kUnified)
        device.msisdn = std::nullopt;
    return device;
}

QString DeviceFormUtils::driverLabel(const DriverDataResume& entry)
{
    return isComUnififee(entry.name) ? getTranslation(QStringLiteral("devices.unified_communication")) : entry.label;
}

QStringList DeviceFormUtils::msisdnChoices(const AdminConfig& params, const QList<Device>& devices,
                                           const QString& deviceName)
{
    // The edited device is skipped by name, so its own current number stays among the choices
    // instead of counting as taken.
    QStringList taken;
    for (const Device& device : devices)
        if (device.name != deviceName && device.msisdn && !device.msisdn->isEmpty())
            taken.append(*device.msisdn);
    QStringList choices;
    for (const SDA& sda : params.allSda)
        if ((sda.number.startsWith(QStringLiteral("06")) || sda.number.startsWith(QStringLiteral("07"))) &&
            !taken.contains(sda.number))
            choices.append(sda.number);
    return choices;
}

QString DeviceFormUtils::provisioningLink(const QUrl& base, const QString& context, const QString& mac,
                                          const QString& driverLabel)
{
    const QString b = base.toString(QUrl::StripTrailingSlash);
    const QString c = encoded(context);
    const QString m = encoded(mac);
    // Lower-casing once lets the tests below ignore case. They run in order and the first match
    // returns, so a label containing two of the names follows the earlier test.
    const QString label = driverLabel.toLower();
    if (label.contains(QStringLiteral("polycom")))
        return b + QStringLiteral("/provisionning/get/panasonic/") + c + QLatin1Char('/') + m;
    if (label.contains(QStringLiteral("aastra")))
        return b + QStringLiteral("/provisionning/get?file=aastra/") + m + QStringLiteral("&entreprise=") + c;
    if (label.contains(QStringLiteral("panasonic")))
        return b + QStringLiteral("/provisionning/get/panasonic/") + c + QStringLiteral("/Config") + m +
               QStringLiteral(".cfg");
    if (label.contains(QStringLiteral("alcatel")))
        return b + QStringLiteral("/provisionning/get/alcatel/") + c + QStringLiteral("/config.") + m +
               QStringLiteral(".xml");
    return b + QStringLiteral("/provisionning/get?file=") + m + QStringLiteral("&entreprise=") + c;
}

std::optional<QString> DeviceFormUtils::vlanError(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return integerValidator(0, 4094)(text);
}

QString DeviceFormUtils::vlanText(const QString& text)
{
    if (text.isEmpty())
        return text;
    // The round trip through a number drops leading zeros: "0010" becomes "10". Text that is not a
    // number converts to 0 and would be stored as "0", so vlanError has to accept it first.
    return QString::number(text.toLongLong());
}

QHash<QString, QString> DeviceFormUtils::numberIndex(const QList<User>& users)
{
    QHash<QString, QString> index;
    for (const User& user : users)
        for (const QString& device : user.telRes)
            if (!index.contains(device))
                index.insert(device, user.internalNum);
    return index;
}

} // namespace halix
