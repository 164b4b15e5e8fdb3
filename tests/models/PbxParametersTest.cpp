/*
 * Checks how the administrator settings, the number list and the contacts are read from JSON:
 * which keys have defaults, which input fails and under which path, and which internal numbers a
 * range covers. The tests work on short inline texts, except one that reads the admin_config.json
 * fixture. Failure cases go through readError, which turns a thrown ReadError into its path, so
 * one table can hold failing and accepted inputs side by side.
 */
#include "ConfigFixtures.h"

#include "models/AdminConfig.h"
#include "models/Contact.h"
#include "models/SDA.h"

using namespace halix;
using namespace halix::models;
using halix::json::Json;

namespace {

// Gives the path carried by the json::ReadError that the reader throws, or nullopt when the read
// goes through. Another type of exception is not caught here and ends the calling test as a
// failure.
std::optional<QString> readError(const char* text, std::function<void(const Json&)> reader)
{
    try {
        reader(Json::parse(text));
    } catch (const json::ReadError& e) {
        return e.path();
    }
    return std::nullopt;
}

} // namespace

TEST(AdminConfigRecord, OptionsAloneGiveEveryDefault)
{
    const AdminConfig a = json::read<AdminConfig>(Json::parse(R"({"options": {}})"));
    EXPECT_EQ(a.pbxType, 5);
    EXPECT_EQ(a.label, QStringLiteral("Quentaro"));
    EXPECT_EQ(a.plageMin, 2);
    EXPECT_EQ(a.plageMax, 101);
    EXPECT_TRUE(a.allSda.isEmpty());
    EXPECT_EQ(a.externalCallLimit, 20);
    EXPECT_EQ(a.extensionLimit, 5);
    EXPECT_FALSE(a.limitAllCall);
    EXPECT_FALSE(a.userRigths.has_value());
    EXPECT_EQ(a.pjsipUdpPort, 14310);
    EXPECT_EQ(a.pjsipTcpPort, 14311);
    // Comparing the dumped text fixes the key order as well as the values. Absent rights are
    // written as null and an empty number list as [], so neither key disappears.
    EXPECT_EQ(json::dump(json::write(a)),
              R"({"pbx_type":5,"label":"Quentaro","plage_min":2,"plage_max":101,"all_sda":[],)"
              R"("external_call_limit":20,"extension_limit":5,"limit_all_call":false,"options":{},)"
              R"("user_rigths":null,"PJSipUDPPort":14310,"PJSipTCPPort":14311})");
}

TEST(AdminConfigRecord, ReadFailuresNameTheirKey)
{
    auto admin = [](const Json& j) { json::read<AdminConfig>(j); };
    auto sdaList = [](const Json& j) { json::read<SDAList>(j); };
    auto contacts = [](const Json& j) { json::read<Contacts>(j); };
    struct Case
    {
        const char* text;
        std::function<void(const Json&)> reader;
        std::optional<QString> failsAt;
    };
    // A row with nullopt must read without failure. Nested keys are joined by dots and list
    // positions count from zero, so a bad first phone of the first contact gives
    // contacts[0].phones[0]. A null is accepted for user_rigths, numbers and contacts, but not for
    // options.
    const Case cases[] = {
        {R"({})", admin, QStringLiteral("options")},
        {R"({"options": null})", admin, QStringLiteral("options")},
        {R"({"options": {"hotel": 1}})", admin, QStringLiteral("options.hotel")},
        {R"({"options": {}, "user_rigths": {"users": true, "devices": null}})", admin,
         QStringLiteral("user_rigths.devices")},
        {R"({"options": {}, "user_rigths": {"users": "true"}})", admin, QStringLiteral("user_rigths.users")},
        {R"({"options": {}, "user_rigths": null})", admin, std::nullopt},
        {R"({"options": {}, "all_sda": ["0145"]})", admin, QStringLiteral("all_sda[0]")},
        {R"({"options": {}, "plage_min": "2"})", admin, QStringLiteral("plage_min")},
        {R"({})", sdaList, std::nullopt},
        {R"({"numbers": null})", sdaList, std::nullopt},
        {R"({"numbers": [{"number": "01"}]})", sdaList, QStringLiteral("numbers[0].number_type")},
        {R"({"contacts": null})", contacts, std::nullopt},
        {R"({"contacts": [{"id": "12", "name": "a", "firstname": "b", "entrepriserealname": ""}]})", contacts,
         QStringLiteral("contacts[0].id")},
        {R"({"contacts": [{"id": 1, "name": "a", "firstname": "b", "entrepriserealname": "", "phones": [1]}]})",
         contacts, QStringLiteral("contacts[0].phones[0]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readError(c.text, c.reader), c.failsAt);
    }
}

TEST(AdminConfigRecord, RightsAndNumbersAsRead)
{
    const AdminConfig a = json::read<AdminConfig>(halix::test::fixture(QStringLiteral("admin_config.json")));
    ASSERT_TRUE(a.userRigths.has_value());
    // QStringList comparison depends on order, so the rights must keep the order in which they
    // were read.
    EXPECT_EQ(a.userRigths->keys(), (QStringList{"users", "devices", "dialplans"}));
    EXPECT_EQ(a.userRigths->value(QStringLiteral("devices")), false);
    EXPECT_EQ(a.options.value(QStringLiteral("voice_assistant")), QStringLiteral("true"));
    // The fraction is cut off, not rounded: 20.9 gives 20, not 21.
    EXPECT_EQ(json::read<AdminConfig>(Json::parse(R"({"options": {}, "extension_limit": 20.9})")).extensionLimit, 20);
}

TEST(AdminConfigRecord, InternalNumbersCoverTheRangeBothEndsIncluded)
{
    struct Case
    {
        qint64 min, max;
        QList<qint64> expected;
    };
    // Both ends count, so 10 to 12 gives three numbers and 7 to 7 gives one. A minimum above the
    // maximum gives an empty list, and a range may cross zero.
    const Case cases[] = {
        {10, 12, {10, 11, 12}},
        {12, 10, {}},
        {7, 7, {7}},
        {-1, 1, {-1, 0, 1}},
    };
    for (const auto& c : cases) {
        AdminConfig a;
        a.plageMin = c.min;
        a.plageMax = c.max;
        EXPECT_EQ(a.getAllInternalNumbers(), c.expected) << c.min << ".." << c.max;
    }
}
