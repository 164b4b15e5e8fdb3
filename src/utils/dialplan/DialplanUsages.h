#pragma once

#include "models/AccountConfig.h"
#include "models/dialplan/DialplanUsage.h"

#include <QList>

namespace halix {

// Where a dialplan is named in a configuration document, as the rows of the dialplans page's
// usage table: global settings, users, inbound routes, internal codes, in that order. The
// hotel overflow and the modules that call the dialplan are not listed.
class DialplanUsages
{
public:
    static QList<DialplanUsage> scan(const models::AccountConfig& document, const QString& name);

    // The overflow values that never name a dialplan, in both the scan and the deletion.
    static bool isFixedOverflow(const QString& noAnswer);
};

} // namespace halix
