/*
 * Holds the field tables for a site's settings and the nested PBX, PBX user and trunk records,
 * plus the text names of the options. Reading the outer record descends into the nested tables
 * through their codecs, and a failure in a nested field fails the whole read. The key strings are
 * the wire format, so spellings such as "domaine" and "user_rigths" must stay: under a changed
 * key, an optional field would silently read as having no value.
 */
#include "models/tree/TreeChildData.h"

namespace halix {

QString TreeChildDataOptionExtension::getString(TreeChildDataOption option)
{
    switch (option) {
    case TreeChildDataOption::RECORD:
        return QStringLiteral("CallRecord");
    case TreeChildDataOption::VELMIRA:
        return QStringLiteral("ai");
    case TreeChildDataOption::PREMIUM_SOFTPHONE:
        return QStringLiteral("premium_softphone");
    }
    // Reached when the value matches no case; the result is then a null QString.
    return {};
}

const json::Fields<TreeChildPBXUser>& TreeChildPBXUser::jsonFields()
{
    // Secrecy is registered by key text, not by record: once this table is built,
    // isSecretKey("password") is true for a "password" key in any document.
    static const json::Fields<TreeChildPBXUser> fields{
        json::optional("login", &TreeChildPBXUser::login),
        json::secret(json::optional("password", &TreeChildPBXUser::password)),
        json::optional("sda", &TreeChildPBXUser::sda),
    };
    return fields;
}

const json::Fields<TreeChildPBX>& TreeChildPBX::jsonFields()
{
    // A missing or null "pbxUsers" reads as an empty list and is written back as [], whereas a
    // missing "domaine" is written back as null.
    static const json::Fields<TreeChildPBX> fields{
        json::defaulted("active", &TreeChildPBX::active, false),
        json::defaulted("outgoing", &TreeChildPBX::outgoing, false),
        json::optional("domaine", &TreeChildPBX::domain),
        json::defaulted("port", &TreeChildPBX::port, qint64(0)),
        json::defaulted("pbxUsers", &TreeChildPBX::pbxUsers, QList<TreeChildPBXUser>{}),
    };
    return fields;
}

const json::Fields<TreeChildTrunk>& TreeChildTrunk::jsonFields()
{
    // After reading, a defaulted field no longer shows whether its key was there: an absent "port"
    // and a "port" of 0 both give 0, and both are written as 0.
    static const json::Fields<TreeChildTrunk> fields{
        json::defaulted("active", &TreeChildTrunk::active, false),
        json::defaulted("isGateway", &TreeChildTrunk::isGateway, false),
        json::optional("domaine", &TreeChildTrunk::domain),
        json::defaulted("port", &TreeChildTrunk::port, qint64(0)),
        json::optional("codec", &TreeChildTrunk::codec),
        json::optional("dtmf", &TreeChildTrunk::dtmf),
        json::defaulted("UseCredentials", &TreeChildTrunk::useCredentials, false),
        json::optional("username", &TreeChildTrunk::username),
        json::secret(json::optional("password", &TreeChildTrunk::password)),
        json::defaulted("register", &TreeChildTrunk::registered, false),
    };
    return fields;
}

const json::Fields<TreeChildData>& TreeChildData::jsonFields()
{
    // The required keys, both secrets included, fail the read when absent or null. The defaults
    // are not all zero: without "pbx_type" the type is 5, and without "limit_all_call" the flag is
    // true, and these values are then written out explicitly.
    static const json::Fields<TreeChildData> fields{
        json::defaulted("pbx_type", &TreeChildData::type, qint64(5)),
        json::required("label", &TreeChildData::label),
        json::required("login", &TreeChildData::login),
        json::secret(json::required("password", &TreeChildData::password)),
        json::secret(json::required("userpass", &TreeChildData::userpass)),
        json::optional("options", &TreeChildData::options),
        json::optional("extension_limit", &TreeChildData::maxUsers),
        json::defaulted("external_call_limit", &TreeChildData::externalCallLimit, qint64(0)),
        json::defaulted("limit_all_call", &TreeChildData::limitAllCall, true),
        json::defaulted("plage_min", &TreeChildData::plageMin, qint64(0)),
        json::defaulted("plage_max", &TreeChildData::plageMax, qint64(0)),
        json::optional("trunk", &TreeChildData::trunk),
        json::optional("externPbxTrunk", &TreeChildData::pbx),
        json::optional("user_rigths", &TreeChildData::rights),
    };
    return fields;
}

} // namespace halix
