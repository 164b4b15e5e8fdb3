/*
 * Changes one key of the sample account document at a time and checks what the reader makes of it.
 * Each row of the table gives a JSON pointer and a change; apply() makes the change on a fresh
 * copy of the parsed fixture, which is then read as an AccountConfig. A row built by fails()
 * expects a ReadError with an exact path, and one built by reads() expects a certain value when
 * the record is written back. A separate test covers input that is wrong as a whole.
 */
#include "ConfigFixtures.h"

#include "models/AccountConfig.h"

#include <optional>

using namespace halix;
using namespace halix::models;
using halix::json::Json;
using halix::test::fixture;
using halix::test::pointer;

namespace {

// Remove and SetNull are kept apart because an absent key and an explicit null are different
// inputs, and the table tries both on required and on defaulted keys.
enum class Change { Remove, SetNull, Set, RenameKey };

// One row of the table. failsAt decides how it is judged: with a value the read must fail at that
// path, without one the written value is compared with writtenBack.
struct Mutation
{
    const char* what;
    const char* path; // the key changed, as a JSON pointer into the document
    Change change;
    Json value; // the value set, or the new key name for RenameKey
    // Either the error path of the failed read, or the value written back at `path`.
    std::optional<QString> failsAt;
    // Not looked at when failsAt is set; fails() fills it with null.
    Json writtenBack;
};

// The two places are written differently: `path` is a JSON pointer such as
// /users/AllUsers/1/ringTime, while `at` is the reader's form, users.AllUsers[1].ringTime. Rows
// that remove a key or set it to null pass nullptr as `value`, which apply() then ignores.
Mutation fails(const char* what, const char* path, Change change, Json value, const char* at)
{
    return {what, path, change, std::move(value), QString::fromLatin1(at), nullptr};
}

// Leaves failsAt empty, which marks the row as a read that succeeds. `written` is the value after
// the round trip, so it can differ from the one set: 2.9 comes back as 2.
Mutation reads(const char* what, const char* path, Change change, Json value, Json written)
{
    return {what, path, change, std::move(value), std::nullopt, std::move(written)};
}

// Changes `doc` in place. The parent must exist, since at() throws otherwise. Remove and RenameKey
// erase by key name and so need an object as parent, while Set also works on a list element such
// as /users/AllUsers/0/telRes/0.
void apply(Json& doc, const Mutation& m)
{
    const auto ptr = pointer(m.path);
    Json& parent = doc.at(ptr.parent_pointer());
    const std::string key = ptr.back();
    switch (m.change) {
    case Change::Remove:
        // Erasing an absent key does nothing, so a mistyped last step in a path would leave the
        // document unchanged without an error here.
        parent.erase(key);
        break;
    case Change::SetNull:
        doc.at(ptr) = nullptr;
        break;
    case Change::Set:
        doc.at(ptr) = m.value;
        break;
    case Change::RenameKey: {
        // The value is copied out first because erase destroys it; it then goes back unchanged
        // under the new name.
        Json value = parent.at(key);
        parent.erase(key);
        parent[m.value.get<std::string>()] = value;
        break;
    }
    }
}

} // namespace

// Three kinds of key are covered. A required key must be present with the right type. An optional
// one may be absent and is written back as null. A defaulted one may be absent or null and is
// written back with its default, such as -1 for conferenceChannel. A wrong type is an error for
// the optional and defaulted keys too.
TEST(RecordMutation, EachChangeFailsWithItsPathOrWritesBackTheExpectedValue)
{
    // An error names the key the reader expected, even when it is absent: after AllUsers is
    // renamed to allUsers, the path is still users.AllUsers. The format's own spelling is allRoms,
    // so allRooms counts as a missing key. In these rows texts, numbers and booleans do not stand
    // in for each other, so "3" is refused for maxCall. A fraction is cut toward zero: -2.9 gives
    // -2, not -3.
    const Mutation cases[] = {
        // Required keys: absent, null, wrong type, wrong letter case.
        fails("context as a number", "/context", Change::Set, 5, "context"),
        fails("section missing", "/macDrivers", Change::Remove, nullptr, "macDrivers"),
        fails("section null", "/hotelRoom", Change::SetNull, nullptr, "hotelRoom"),
        fails("section in the wrong case", "/entrGlobalConfig", Change::RenameKey, "EntrGlobalConfig",
              "entrGlobalConfig"),
        fails("holder key in the wrong case", "/users/AllUsers", Change::RenameKey, "allUsers", "users.AllUsers"),
        fails("hotel rooms under the corrected spelling", "/hotelRoom/allRoms", Change::RenameKey, "allRooms",
              "hotelRoom.allRoms"),
        fails("user ring time missing", "/users/AllUsers/1/ringTime", Change::Remove, nullptr,
              "users.AllUsers[1].ringTime"),
        fails("user ring time as a number", "/users/AllUsers/1/ringTime", Change::Set, 15,
              "users.AllUsers[1].ringTime"),
        fails("user integer given as digits", "/users/AllUsers/0/maxCall", Change::Set, "3",
              "users.AllUsers[0].maxCall"),
        fails("device list holding a number", "/users/AllUsers/0/telRes/0", Change::Set, 1,
              "users.AllUsers[0].telRes[0]"),
        fails("BLF key without type", "/users/AllUsers/0/blfkey/2/type", Change::Remove, nullptr,
              "users.AllUsers[0].blfkey[2].type"),
        fails("device switch as text", "/devices/AllDevices/0/activate", Change::Set, "true",
              "devices.AllDevices[0].activate"),
        fails("carried integer as text", "/devices/AllDevices/1/portBorne", Change::Set, "5061",
              "devices.AllDevices[1].portBorne"),
        fails("group without readEnvelope", "/groups/allGroups/1/readEnvelope", Change::Remove, nullptr,
              "groups.allGroups[1].readEnvelope"),
        fails("group members holding a number", "/groups/allGroups/0/users/1", Change::Set, 7,
              "groups.allGroups[0].users[1]"),
        fails("global section without crmServer", "/entrGlobalConfig/crmServer", Change::Remove, nullptr,
              "entrGlobalConfig.crmServer"),
        fails("room participants as text", "/entrGlobalConfig/conferences/1/maxCall", Change::Set, "25",
              "entrGlobalConfig.conferences[1].maxCall"),
        fails("route without email", "/incomingRoute/allRoutes/0/email", Change::Remove, nullptr,
              "incomingRoute.allRoutes[0].email"),
        fails("codes holder without allCodes", "/internalCode/allCodes", Change::Remove, nullptr,
              "internalCode.allCodes"),
        fails("function key holding a number", "/functionKey/firmVM", Change::Set, 97, "functionKey.firmVM"),
        fails("dialplans not an object", "/dialPlans", Change::Set, Json::array(), "dialPlans"),
        fails("dialplan without name", "/dialPlans/AllDialPlans/0/name", Change::Remove, nullptr,
              "dialPlans.AllDialPlans[0].name"),
        fails("service value as a number", "/hotelRoom/services/0/code", Change::Set, 60, "hotelRoom.services[0].code"),
        fails("room without isLocal", "/hotelRoom/allRoms/0/isLocal", Change::Remove, nullptr,
              "hotelRoom.allRoms[0].isLocal"),
        fails("MAC record without sari", "/macDrivers/macInfos/0/sari", Change::Remove, nullptr,
              "macDrivers.macInfos[0].sari"),
        fails("contact group member without chmod", "/contactGrps/listeGroupes/0/listUsers/1/chmod", Change::Remove,
              nullptr, "contactGrps.listeGroupes[0].listUsers[1].chmod"),
        fails("optional key of the wrong type", "/devices/AllDevices/0/msisdn", Change::Set, 145000001,
              "devices.AllDevices[0].msisdn"),
        fails("defaulted key of the wrong type", "/incomingRoute/allRoutes/1/type", Change::Set, false,
              "incomingRoute.allRoutes[1].type"),

        // Integers keep their integer part.
        reads("user maxCall 2.9", "/users/AllUsers/0/maxCall", Change::Set, 2.9, 2),
        reads("user maxCall -2.9", "/users/AllUsers/0/maxCall", Change::Set, -2.9, -2),
        reads("hotel ring time 30.0", "/hotelRoom/ringTime", Change::Set, 30.0, 30),

        // Optional keys come back as explicit nulls.
        reads("user without lastInternalNum", "/users/AllUsers/0/lastInternalNum", Change::Remove, nullptr, nullptr),
        reads("device without msisdn", "/devices/AllDevices/0/msisdn", Change::Remove, nullptr, nullptr),
        reads("BLF key without action", "/users/AllUsers/0/blfkey/0/action", Change::Remove, nullptr, nullptr),
        reads("room without videoMode", "/entrGlobalConfig/conferences/0/videoMode", Change::Remove, nullptr, nullptr),

        // Defaulted keys come back with their defaults.
        reads("room without number", "/entrGlobalConfig/conferences/0/conferenceChannel", Change::Remove, nullptr, -1),
        reads("room with a null number", "/entrGlobalConfig/conferences/0/conferenceChannel", Change::SetNull, nullptr,
              -1),
        reads("room without participants", "/entrGlobalConfig/conferences/1/maxCall", Change::Remove, nullptr, 10),
        reads("route without type", "/incomingRoute/allRoutes/1/type", Change::Remove, nullptr, "DialPlan"),
        reads("route with a null type", "/incomingRoute/allRoutes/1/type", Change::SetNull, nullptr, "DialPlan"),
        reads("contact group without members", "/contactGrps/listeGroupes/0/listUsers", Change::Remove, nullptr,
              Json::array()),
    };

    const Json original = fixture(QStringLiteral("account_config.json"));
    for (const auto& m : cases) {
        // All rows run through the same lines below, so this names the row in a failure message.
        SCOPED_TRACE(m.what);
        // Each row starts from an untouched copy, so the changes do not add up.
        Json doc = original;
        apply(doc, m);
        if (m.failsAt) {
            try {
                json::read<AccountConfig>(doc);
                // ADD_FAILURE lets the loop go on to the next row, where FAIL would return from
                // the test.
                ADD_FAILURE() << "read succeeded";
            } catch (const json::ReadError& e) {
                // The whole path must match, so an error reported at the enclosing section or list
                // fails the row as well.
                EXPECT_EQ(e.path(), *m.failsAt) << e.what();
                EXPECT_FALSE(e.reason().isEmpty());
            }
        } else {
            // Reading and writing back shows what the record holds for the changed key. The lookup
            // uses the same pointer, so a removed key must have been written again; otherwise at()
            // throws.
            const Json written = json::write(json::read<AccountConfig>(doc));
            EXPECT_EQ(written.at(pointer(m.path)), m.writtenBack);
        }
    }
}

// Text that breaks off inside an object gives no tree, so there is no key to name and the path
// stays empty.
TEST(RecordMutation, MalformedBytesFailAtTheRoot)
{
    try {
        AccountConfig::fromBytes("{\"context\": ");
        ADD_FAILURE() << "read succeeded";
    } catch (const json::ReadError& e) {
        EXPECT_TRUE(e.path().isEmpty());
        EXPECT_TRUE(e.reason().contains(QStringLiteral("malformed")));
    }
    // An empty array is well-formed JSON, so this covers a root of the wrong type and not a parse
    // failure.
    EXPECT_THROW(AccountConfig::fromBytes("[]"), json::ReadError);
}
