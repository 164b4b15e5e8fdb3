/*
 * Checks the driver catalogue against the fake operator. A test signs in, scripts a failing answer
 * if it needs one, and then observes the controller, which starts the load; answers scripted later
 * would come too late. The list puts the console's own entries before the server's, lookups go by
 * exact name, and the two softphone pictures arrive by requests of their own.
 */
#include "controllers/site/devices/DriversResumeController.h"
#include "devices/DevicesFixture.h"

namespace halix::test {
namespace {

using namespace models;

class DriverCatalogueTest : public DevicesServiceTest
{
protected:
    // Subscribes, then waits until the load has ended, well or badly, so the caller still has to
    // look at value or error. The wait is checked with EXPECT because a fatal assertion cannot
    // stand in a function that returns a value.
    DriversResumeController& observeCatalogue()
    {
        auto& catalogue = container.get(driversResumeControllerProvider);
        m_keep = catalogue.listen([] {});
        EXPECT_TRUE(waitUntil([&] { return !catalogue.get().loading; }));
        return catalogue;
    }
    // Holds the subscription for the length of the test, so the catalogue stays observed after
    // observeCatalogue returns.
    state::Subscription m_keep;
};

TEST_F(DriverCatalogueTest, ConsoleEntriesFirstThenTheServersDrivers)
{
    signInToSite();
    auto& catalogue = observeCatalogue();
    ASSERT_TRUE(catalogue.get().value);
    QStringList names;
    for (const auto& d : *catalogue.get().value)
        names.append(d.name);
    EXPECT_EQ(names, (QStringList{"SoftPhone VM", "SoftPhone VD", "comunifié", "Yealink T54W", "Panasonic KX"}));

    EXPECT_EQ(catalogue.getDriver("comunifié")->label, "Communication unifiée");
    EXPECT_TRUE(catalogue.getDriver("Yealink T54W")->imageData);
    EXPECT_FALSE(catalogue.getDriver("Panasonic KX")->imageData);
    EXPECT_FALSE(catalogue.getDriver("yealink t54w")) << "names compare with case";
    EXPECT_FALSE(catalogue.getDriver("Unknown"));

    const auto request = server.lastRequestTo("/api/v1/admin/getDriverList");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query, "withimgs=yes");
    EXPECT_FALSE(request->bearerToken().isEmpty());

    // The pictures are not part of the list's answer, so they need a wait of their own.
    ASSERT_TRUE(waitUntil([&] { return catalogue.softphoneVDImage() && catalogue.softphoneVMImage(); }));
    EXPECT_TRUE(catalogue.softphoneVDImage()->endsWith("SoftphoneVD"));
    EXPECT_TRUE(catalogue.softphoneVMImage()->endsWith("SoftphoneVM"));
    EXPECT_EQ(server.lastRequestTo("/api/v1/custom/getDriverImg/SoftphoneVD")->query, "size=small");
}

TEST_F(DriverCatalogueTest, AFailedLoadGivesNothingAndOneConsoleLine)
{
    signInToSite();
    server.respondOnce("GET", "/api/v1/admin/getDriverList", FakeResponse::error(500, "down"));
    auto& catalogue = observeCatalogue();
    EXPECT_TRUE(catalogue.get().error);
    // Four lookups, one name asked twice, must leave a single console line between them.
    for (const char* name : {"comunifié", "Yealink T54W", "SoftPhone VD", "comunifié"})
        EXPECT_FALSE(catalogue.getDriver(QString::fromUtf8(name)));
    EXPECT_EQ(console.all().count("DriversResumeController.getDriver error : "), 1);
}

TEST_F(DriverCatalogueTest, AnEntryWithoutALabelSpoilsTheWholeAnswer)
{
    signInToSite();
    // X has a name but no label. One such entry fails the whole load, and even the console's own
    // "SoftPhone VM" is then not found.
    server.respondOnce("GET", "/api/v1/admin/getDriverList",
                       FakeResponse::json({{"drivers_infos", json::Json::array({{{"name", "X"}}})}}));
    auto& catalogue = observeCatalogue();
    EXPECT_TRUE(catalogue.get().error);
    EXPECT_FALSE(catalogue.getDriver("SoftPhone VM"));
}

TEST_F(DriverCatalogueTest, AFailedPictureStaysUnset)
{
    signInToSite();
    // Scripted before the catalogue is observed. The other picture must still arrive, so one
    // failure does not hold up its neighbour.
    server.respond("GET", "/api/v1/custom/getDriverImg/SoftphoneVM", FakeResponse::error(500, "no"));
    auto& catalogue = observeCatalogue();
    ASSERT_TRUE(waitUntil([&] { return catalogue.softphoneVDImage().has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return console.contains("DriversResumeController.initSoftphoneImages error : "); }));
    EXPECT_FALSE(catalogue.softphoneVMImage());
    EXPECT_TRUE(catalogue.get().value) << "the catalogue does not wait for the pictures";
}

} // namespace
} // namespace halix::test
