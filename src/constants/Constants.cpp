/*
 * Builds the SIP address of a domain and recognises driver names by exact comparison, so
 * "softphone vm" matches nothing.
 */
#include "constants/Constants.h"

namespace halix {

QString kSipUrl(const QString& domain)
{
    return QStringLiteral("https://sip.") + domain;
}

bool isSoftphone(const QString& driverName)
{
    return driverName == QLatin1String("SoftPhone VM") || driverName == QLatin1String("SoftPhone VD");
}

bool isComUnififee(const QString& driverName)
{
    return driverName == QStringLiteral("comunifié");
}

} // namespace halix
