/*
 * Ties the site's PBX parameters to their JSON keys and defaults, and turns the inclusive range
 * from `plageMin` to `plageMax` into a count or a full list.
 */
#include "models/AdminConfig.h"

#include <limits>

namespace halix::models {

using namespace json;

const Fields<AdminConfig>& AdminConfig::jsonFields()
{
    using A = AdminConfig;
    // The defaults repeat the member initialisers in the header, so both must change together.
    static const Fields<A> f{
        defaulted("pbx_type", &A::pbxType, qint64(5)),
        defaulted("label", &A::label, QStringLiteral("Quentaro")),
        defaulted("plage_min", &A::plageMin, qint64(2)),
        defaulted("plage_max", &A::plageMax, qint64(101)),
        defaulted("all_sda", &A::allSda, QList<SDA>{}),
        defaulted("external_call_limit", &A::externalCallLimit, qint64(20)),
        defaulted("extension_limit", &A::extensionLimit, qint64(5)),
        defaulted("limit_all_call", &A::limitAllCall, false),
        required("options", &A::options),
        optional("user_rigths", &A::userRigths),
        defaulted("PJSipUDPPort", &A::pjsipUdpPort, qint64(14310)),
        defaulted("PJSipTCPPort", &A::pjsipTcpPort, qint64(14311)),
    };
    return f;
}

quint64 AdminConfig::internalNumberCount() const
{
    if (plageMax < plageMin)
        return 0;
    // The difference of two qint64 always fits in quint64; only the full range overflows + 1.
    const quint64 span = static_cast<quint64>(plageMax) - static_cast<quint64>(plageMin);
    // The + 1 counts both ends: 2 to 101 gives a span of 99 and a count of 100. On the full range
    // it would wrap to 0, which would read as a reversed range, so the maximum is returned
    // instead.
    return span == std::numeric_limits<quint64>::max() ? span : span + 1;
}

QList<qint64> AdminConfig::getAllInternalNumbers() const
{
    QList<qint64> out;
    const quint64 count = internalNumberCount();
    if (count == 0)
        return out;
    // Checked before anything is reserved, so an oversized range throws without allocating the
    // list.
    if (count > kMaxInternalNumbers)
        throw std::length_error(QStringLiteral("The internal number range %1 to %2 holds more than %3 numbers")
                                    .arg(plageMin)
                                    .arg(plageMax)
                                    .arg(kMaxInternalNumbers)
                                    .toStdString());
    out.reserve(static_cast<qsizetype>(count));
    // The end is tested after the append, because a condition `n <= plageMax` would overflow `n`
    // when `plageMax` is the largest qint64. This relies on the reversed range having returned
    // above, since `n` would otherwise start past its end.
    for (qint64 n = plageMin;; ++n) {
        out.append(n);
        if (n == plageMax)
            break;
    }
    return out;
}

} // namespace halix::models
