#include "models/AdminConfig.h"

namespace halix::models {

using namespace json;

const Fields<AdminConfig>& AdminConfig::jsonFields()
{
    using A = AdminConfig;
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

QList<qint64> AdminConfig::getAllInternalNumbers() const
{
    QList<qint64> out;
    if (plageMax < plageMin)
        return out;
    out.reserve(static_cast<qsizetype>(plageMax - plageMin + 1));
    for (qint64 n = plageMin;; ++n) {
        out.append(n);
        if (n == plageMax)
            break;
    }
    return out;
}

} // namespace halix::models
