/*
 * Reads and writes the whole site configuration as JSON, with one list of fields tying each key to
 * its member.
 */
#include "models/AccountConfig.h"

namespace halix::models {

using namespace json;

const Fields<AccountConfig>& AccountConfig::jsonFields()
{
    using A = AccountConfig;
    // Built on the first call and shared afterwards. Some keys differ from their members, such as
    // "entrGlobalConfig" for `globalConfig`, so renaming a member must leave its key alone.
    static const Fields<A> f{
        carried(required("context", &A::context)),
        required("devices", &A::devices),
        required("users", &A::users),
        required("groups", &A::groups),
        required("entrGlobalConfig", &A::globalConfig),
        required("incomingRoute", &A::incomingRoutes),
        required("internalCode", &A::internalCodes),
        required("functionKey", &A::functionKeys),
        required("dialPlans", &A::dialplans),
        required("hotelRoom", &A::hotelRoom),
        carried(required("macDrivers", &A::macDrivers)),
        required("contactGrps", &A::contactGrps),
    };
    return f;
}

AccountConfig AccountConfig::fromBytes(const QByteArray& bytes)
{
    // A text that is no object is refused at its first byte, before it is read.
    if (!opensWith(std::string_view(bytes.constData(), std::size_t(bytes.size())), '{'))
        throw ReadError({}, QStringLiteral("expected an object"));
    Json tree = parse(bytes);
    // Declared after the tree it refers to, so it is destroyed before the tree, also when `read`
    // throws.
    const TreeRelease release(tree);
    return read<AccountConfig>(tree);
}

QByteArray AccountConfig::toBytes() const
{
    return writeBytes(*this);
}

} // namespace halix::models
