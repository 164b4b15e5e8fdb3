/*
 * Binds the JSON keys of incoming routes to their members and gives routes an order.
 */
#include "models/IncomingRoute.h"

namespace halix::models {

using namespace json;

const Fields<IncomingRoute>& IncomingRoute::jsonFields()
{
    // The default given for "type" is the same as the member's initialiser in the struct; change
    // both together.
    static const Fields<IncomingRoute> f{
        required("label", &IncomingRoute::label),
        defaulted("type", &IncomingRoute::type, QStringLiteral("DialPlan")),
        required("language", &IncomingRoute::language),
        required("email", &IncomingRoute::email),
        required("dialPlan", &IncomingRoute::dialplan),
        required("sdas", &IncomingRoute::sdas),
    };
    return f;
}

int IncomingRoute::compareTo(const IncomingRoute& other) const
{
    // With no separator, label "ab" with type "c" joins like label "a" with type "bc". Zero
    // therefore does not prove equality, and `sdas` is not compared.
    auto joined = [](const IncomingRoute& r) { return r.label + r.type + r.language + r.email + r.dialplan; };
    return QString::compare(joined(*this), joined(other), Qt::CaseSensitive);
}

const Fields<IncomingRoutes>& IncomingRoutes::jsonFields()
{
    static const Fields<IncomingRoutes> f{required("allRoutes", &IncomingRoutes::allRoutes)};
    return f;
}

} // namespace halix::models
