/*
 * Reads configuration records from JSON, writes them again and compares the result with the input.
 * A table covers the records one by one by cutting each one's part out of a fixture with a JSON
 * pointer. The other tests look at what a plain comparison would miss: unknown keys, empty
 * sections, key order, codes without a known meaning, and keys that are absent on reading but
 * present on writing.
 */
#include "ConfigFixtures.h"

#include "models/AccountConfig.h"
#include "models/AdminConfig.h"
#include "models/Contact.h"
#include "models/SDA.h"

#include <functional>

using namespace halix;
using namespace halix::models;
using halix::json::Json;
using halix::test::fixture;
using halix::test::pointer;

namespace {

// Reads the value as R and writes that record straight back. Instances of this template share one
// signature, which is what lets the table below store them for different record types.
template <class R> Json roundTrip(const Json& value)
{
    return json::write(json::read<R>(value));
}

// One row of the round-trip table. The path is a JSON pointer into the fixture file, and an empty
// path selects the whole document. The record name serves only to tell in a failure message which
// row was running.
struct RecordCase
{
    const char* record;
    const char* file;
    const char* path;
    std::function<Json(const Json&)> roundTrip;
};

} // namespace

TEST(RecordRoundTrip, EveryRecordWritesBackWhatItRead)
{
    // Containers are listed beside their elements, so a failure in a nested record shows up in its
    // own row as well as in the rows that enclose it. Several paths pick the second element, for
    // example /devices/AllDevices/1; changing the order of the fixture's lists changes what these
    // rows test.
    const RecordCase cases[] = {
        {"AccountConfig", "account_config.json", "", roundTrip<AccountConfig>},
        {"Devices", "account_config.json", "/devices", roundTrip<Devices>},
        {"Device", "account_config.json", "/devices/AllDevices/1", roundTrip<Device>},
        {"Users", "account_config.json", "/users", roundTrip<Users>},
        {"User", "account_config.json", "/users/AllUsers/0", roundTrip<User>},
        {"BlfKey", "account_config.json", "/users/AllUsers/0/blfkey/1", roundTrip<BlfKey>},
        {"Groups", "account_config.json", "/groups", roundTrip<Groups>},
        {"Group", "account_config.json", "/groups/allGroups/0", roundTrip<Group>},
        {"GlobalAccountConfig", "account_config.json", "/entrGlobalConfig", roundTrip<GlobalAccountConfig>},
        {"ConferenceConfig", "account_config.json", "/entrGlobalConfig/conferences/0", roundTrip<ConferenceConfig>},
        {"IncomingRoutes", "account_config.json", "/incomingRoute", roundTrip<IncomingRoutes>},
        {"IncomingRoute", "account_config.json", "/incomingRoute/allRoutes/1", roundTrip<IncomingRoute>},
        {"InternalCodes", "account_config.json", "/internalCode", roundTrip<InternalCodes>},
        {"InternalCode", "account_config.json", "/internalCode/allCodes/0", roundTrip<InternalCode>},
        {"HotelRoom", "account_config.json", "/hotelRoom", roundTrip<HotelRoom>},
        {"Room", "account_config.json", "/hotelRoom/allRoms/0", roundTrip<Room>},
        {"MacDrivers", "account_config.json", "/macDrivers", roundTrip<MacDrivers>},
        {"MacInfo", "account_config.json", "/macDrivers/macInfos/0", roundTrip<MacInfo>},
        {"ContactGrps", "account_config.json", "/contactGrps", roundTrip<ContactGrps>},
        {"ContactGroup", "account_config.json", "/contactGrps/listeGroupes/0", roundTrip<ContactGroup>},
        {"ContactGroupUser", "account_config.json", "/contactGrps/listeGroupes/0/listUsers/1",
         roundTrip<ContactGroupUser>},
        {"AdminConfig", "admin_config.json", "", roundTrip<AdminConfig>},
        {"SDA", "admin_config.json", "/all_sda/1", roundTrip<SDA>},
        {"SDAList", "sda_list.json", "", roundTrip<SDAList>},
        {"Contacts", "contacts.json", "", roundTrip<Contacts>},
        {"Contact", "contacts.json", "/contacts/1", roundTrip<Contact>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // The pointer is resolved with at(), so a path that no longer exists in the fixture raises
        // an error instead of comparing two empty values.
        const Json original = fixture(QString::fromLatin1(c.file)).at(pointer(c.path));
        // Object comparison is order-sensitive here: the key order must come back too.
        EXPECT_EQ(c.roundTrip(original).dump(), original.dump());
    }
}

TEST(RecordRoundTrip, DocumentInWriterFormComesBackByteForByte)
{
    // The fixture is parsed and dumped first, which removes its own layout. What remains is the
    // writer's form, and only that form can be expected back byte for byte.
    const QByteArray writerForm = json::dump(fixture(QStringLiteral("account_config.json")));
    const AccountConfig config = AccountConfig::fromBytes(writerForm);
    EXPECT_EQ(config.toBytes(), writerForm);
    // The raw dialplan section keeps real numbers as real numbers.
    EXPECT_TRUE(writerForm.contains("\"xPos\":60.0"));
}

TEST(RecordRoundTrip, UnknownKeysAreReadAndDroppedOnWrite)
{
    // Extra keys are put at three depths: the top level, a user and a hotel room. Reading must
    // accept them, since a failure there would end the test before anything is written.
    Json doc = fixture(QStringLiteral("account_config.json"));
    doc["extraTopLevel"] = 1;
    doc.at(pointer("/users/AllUsers/0"))["nickname"] = "Ali";
    doc.at(pointer("/hotelRoom/allRoms/0"))["floor"] = 1;
    const Json written = json::write(json::read<AccountConfig>(doc));
    EXPECT_FALSE(written.contains("extraTopLevel"));
    EXPECT_FALSE(written.at(pointer("/users/AllUsers/0")).contains("nickname"));
    EXPECT_FALSE(written.at(pointer("/hotelRoom/allRoms/0")).contains("floor"));
    // Comparing with the untouched fixture shows that dropping the three extra keys took nothing
    // else away.
    EXPECT_EQ(written, fixture(QStringLiteral("account_config.json")));
}

TEST(RecordRoundTrip, DocumentWithEmptySectionsKeepsTwelveKeysInOrder)
{
    // The lists inside the sections are empty but the sections themselves are present, and
    // functionKey is an empty object. Each must come back in that same form, not as null and not
    // left out.
    const Json doc = Json::parse(R"({
        "context": "c",
        "devices": {"AllDevices": []},
        "users": {"AllUsers": []},
        "groups": {"allGroups": []},
        "entrGlobalConfig": {"language": "fr", "maxCall": 0, "moh": "", "synchronizeContactCRM": false,
            "musicParking": "", "maxParkingTime": 0, "email": "", "voiceMailPassword": "", "VoiceMailEmail": "",
            "entrepriseIp": "", "reduceTo10Digit": false, "useZero": false, "sendVoiceMail": false,
            "deleteVoiceMail": false, "readCallerNumber": false, "readEnvelope": false, "ringInternal": "",
            "ringExternal": "", "execBeforeOutgoingCall": "", "execAfterOutgoingCall": "", "conferences": [],
            "defaultUser": "", "PPRJ_ID": "", "crmServer": ""},
        "incomingRoute": {"allRoutes": []},
        "internalCode": {"allCodes": []},
        "functionKey": {},
        "dialPlans": {"AllDialPlans": []},
        "hotelRoom": {"needCheckIn": false, "roomSda": "", "ringTime": 0, "overflow": "", "allRoms": [],
            "services": []},
        "macDrivers": {"macInfos": []},
        "contactGrps": {"listeGroupes": []}
    })");
    const Json written = json::write(json::read<AccountConfig>(doc));
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    // Vectors compare element by element, so a key that moved fails here just as a missing one
    // does.
    EXPECT_EQ(keys, (std::vector<std::string>{"context", "devices", "users", "groups", "entrGlobalConfig",
                                              "incomingRoute", "internalCode", "functionKey", "dialPlans", "hotelRoom",
                                              "macDrivers", "contactGrps"}));
    EXPECT_EQ(written, doc);
}

TEST(RecordRoundTrip, RawWireValuesStayAsRead)
{
    const AccountConfig config = json::read<AccountConfig>(fixture(QStringLiteral("account_config.json")));
    const User& alice = config.users.allUsers.at(0);

    // BLF type 4 shows as None and is kept as 4.
    EXPECT_EQ(alice.blfKeys.at(1).keyType().value, BlfKeyTypeEnum::None);
    // The stored number and the shown type are separate: keyType() is worked out from the number,
    // and the number is what gets written. Storing the shown type instead would lose the 4.
    EXPECT_EQ(alice.blfKeys.at(1).type, 4);
    // Strategy 2 shows as RingAll and stays 2; caller name 5 matches nothing.
    EXPECT_EQ(callStrategyFromCode(alice.ringOnlyFree), CallStrategy::RingAll);
    // The shown strategy cannot be turned back into the number it came from, so the record has to
    // hold the 2 itself.
    EXPECT_EQ(alice.ringOnlyFree, 2);
    EXPECT_FALSE(displayedInfoFromCode(alice.viewRealName).has_value());
    // A no-answer naming a dialplan is not an overflow value; texts are kept.
    EXPECT_FALSE(callOverflowFromValue(alice.noAnswer).has_value());
    EXPECT_EQ(alice.noAnswer, QStringLiteral("DialPlan3"));
    EXPECT_EQ(alice.ringTime, QStringLiteral("ByPass"));

    // The same three codes are checked again after writing, because a value could be right in the
    // record and still be replaced on its way out.
    const Json written = json::write(config);
    EXPECT_EQ(written.at(pointer("/users/AllUsers/0/blfkey/1/type")), 4);
    EXPECT_EQ(written.at(pointer("/users/AllUsers/0/ringOnlyFree")), 2);
    EXPECT_EQ(written.at(pointer("/users/AllUsers/0/viewRealName")), 5);
}

TEST(RecordRoundTrip, FunctionKeysKeepTheirOrderAndAppendNewOnes)
{
    AccountConfig config = json::read<AccountConfig>(fixture(QStringLiteral("account_config.json")));
    // This order is not alphabetical, since firmVM follows personnalVM, so a container that sorts
    // its keys would fail here.
    EXPECT_EQ(config.functionKeys.keys(), (QStringList{"personnalVM", "firmVM", "echoTest", "clock", "chanTrf"}));
    // Inserting under an existing key changes the value and leaves the key in its place: firmVM
    // stays second with *90. A new key goes to the end, even aaa, which would come first if the
    // keys were sorted.
    config.functionKeys.insert(QStringLiteral("firmVM"), QStringLiteral("*90"));
    config.functionKeys.insert(QStringLiteral("aaa"), QStringLiteral("*1"));
    const Json written = json::write(config).at("functionKey");
    EXPECT_EQ(written.dump(),
              R"({"personnalVM":"*98","firmVM":"*90","echoTest":"*43","clock":"*44","chanTrf":"*8","aaa":"*1"})");
}

TEST(RecordRoundTrip, DeviceFromTheServerNeverHasCustomMac)
{
    // The flag is set to true by hand before writing, and it is false again after reading the
    // result. It therefore lasts only as long as the object in memory, and code that needs it
    // later cannot get it from a saved document.
    Device d = json::read<Device>(fixture(QStringLiteral("account_config.json")).at(pointer("/devices/AllDevices/0")));
    EXPECT_FALSE(d.customMac);
    d.customMac = true;
    const Json written = json::write(d);
    // The number of keys is fixed, so a field added to or taken from the written device has to be
    // reflected here.
    EXPECT_EQ(written.size(), 26u);
    EXPECT_FALSE(json::read<Device>(written).customMac);
}

TEST(RecordRoundTrip, ContactWithOnlyRequiredKeysWritesNineNulls)
{
    // The id is given as 12.0 on purpose: a real number with a whole value is accepted for an
    // integer field and is written back as 12.
    const Contact c = json::read<Contact>(
        Json::parse(R"({"id": 12.0, "name": "Durand", "firstname": "Anne", "entrepriserealname": "X"})"));
    EXPECT_EQ(c.id, 12);
    EXPECT_FALSE(c.phones.has_value());
    EXPECT_EQ(c.toString(), QStringLiteral("Durand Anne"));
    // Thirteen keys are written: the four that were given and nine nulls. An optional field
    // without a value keeps its key and its place, so null phones stay distinct from an empty
    // list.
    EXPECT_EQ(json::dump(json::write(c)),
              R"({"id":12,"owner":null,"name":"Durand","email":null,"adress":null,"note":null,"short":null,)"
              R"("firstname":"Anne","entrepriserealname":"X","photourl":null,"phones":null,"mobiles":null,)"
              R"("shortcall":null})");
}

TEST(RecordRoundTrip, EmptyConferenceRoomComesBackWithAllKeys)
{
    // An empty object is valid input for a conference room, so none of its keys is required for
    // reading. The size is asserted first because the lookups below rely on the keys being there.
    const Json written = json::write(json::read<ConferenceConfig>(Json::object()));
    ASSERT_EQ(written.size(), 25u);
    EXPECT_EQ(written.at("conferenceChannel"), -1);
    EXPECT_EQ(written.at("maxCall"), 10);
    int nulls = 0;
    for (const auto& [key, value] : written.items())
        nulls += value.is_null() ? 1 : 0;
    // Of the 25 keys, only conferenceChannel with -1 and maxCall with 10 have a default that is
    // not null, which leaves 23.
    EXPECT_EQ(nulls, 23);
}
