/*
 * Ties the JSON keys of phone provisioning records to their members, with the list of records held
 * under "macInfos". Each table is a local static, built on the first call and shared by reference
 * afterwards.
 */
#include "models/MacInfo.h"

namespace halix::models {

using namespace json;

const Fields<MacInfo>& MacInfo::jsonFields()
{
    using M = MacInfo;
    // Keys are given as text, apart from the member names: "DTMF" fills dtmf, so renaming a member
    // leaves the JSON form alone.
    static const Fields<M> f{
        required("mac", &M::mac),
        required("connectionType", &M::connectionType),
        required("transport", &M::transport),
        required("codec", &M::codec),
        required("DTMF", &M::dtmf),
        required("nat", &M::nat),
        required("video", &M::video),
        required("canReinvite", &M::canReinvite),
        required("rtpCypher", &M::rtpCypher),
        required("useDHCP", &M::useDHCP),
        required("ip", &M::ip),
        required("netMask", &M::netMask),
        required("gateway", &M::gateway),
        required("dns", &M::dns),
        required("vlan", &M::vlan),
        required("sari", &M::sari),
    };
    return f;
}

const Fields<MacDrivers>& MacDrivers::jsonFields()
{
    static const Fields<MacDrivers> f{required("macInfos", &MacDrivers::macInfos)};
    return f;
}

} // namespace halix::models
