#include "models/AccountConfig.h"

namespace halix::models {

using namespace json;

namespace {

// A required key whose value must be an object, kept as read.
FieldSpec<AccountConfig> rawSection(const char* key, AccountConfig::DialplansSection AccountConfig::*member)
{
    auto spec = required(key, member);
    auto readValue = spec.read;
    spec.read = [key, readValue](AccountConfig& r, const Json* v) {
        if (v && !v->is_null() && !v->is_object())
            throw ReadError(QString::fromLatin1(key), QStringLiteral("expected an object"));
        readValue(r, v);
    };
    return spec;
}

} // namespace

const Fields<AccountConfig>& AccountConfig::jsonFields()
{
    using A = AccountConfig;
    static const Fields<A> f{
        carried(required("context", &A::context)),
        required("devices", &A::devices),
        required("users", &A::users),
        required("groups", &A::groups),
        required("entrGlobalConfig", &A::globalConfig),
        required("incomingRoute", &A::incomingRoutes),
        required("internalCode", &A::internalCodes),
        required("functionKey", &A::functionKeys),
        rawSection("dialPlans", &A::dialplans),
        required("hotelRoom", &A::hotelRoom),
        carried(required("macDrivers", &A::macDrivers)),
        required("contactGrps", &A::contactGrps),
    };
    return f;
}

AccountConfig AccountConfig::fromBytes(const QByteArray& bytes)
{
    return read<AccountConfig>(parse(bytes));
}

QByteArray AccountConfig::toBytes() const
{
    return writeBytes(*this);
}

} // namespace halix::models
