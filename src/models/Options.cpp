/*
 * Turns a site's text options into typed switches, starting from the defaults of Options.
 */
#include "models/Options.h"

namespace halix {

Options Options::fromOptionMap(const json::OrderedTextMap& options)
{
    Options out;
    out.callRecord = options.value(QStringLiteral("CallRecord")) == QStringLiteral("yes");
    out.conf = options.value(QStringLiteral("Conf")) == QStringLiteral("yes");
    if (auto rai = options.value(QStringLiteral("Rai"))) {
        bool ok = false;
        // Surrounding spaces are dropped, so " 5 " gives 5. Zero and negative numbers are kept; a
        // number too large for 64 bits clears ok and gives 3.
        const qint64 value = rai->trimmed().toLongLong(&ok);
        out.rai = ok ? value : 3;
    }
    return out;
}

} // namespace halix
