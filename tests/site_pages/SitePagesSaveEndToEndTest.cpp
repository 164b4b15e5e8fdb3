/*
 * Signs in to a local operator service, edits the site document through the controllers, saves it
 * and compares the JSON the service received with the JSON loaded. editAndSave does the round trip
 * and gives back both documents; each test passes its edits as a lambda and builds the expected
 * body from the loaded one. Comparing whole documents also catches a key that the save loses, adds
 * or alters by accident.
 */
#include "controllers/AccountConfigController.h"
#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/selection/site/FavouritesSelectionController.h"
#include "controllers/selection/site/InboundRoutesSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/conferences/ConferencesController.h"
#include "controllers/site/global/GlobalConfigController.h"
#include "controllers/site/groups/GroupsController.h"
#include "controllers/site/hotel/HotelRoomController.h"
#include "controllers/site/internal_codes/AdditionalCodesController.h"
#include "i18n/Translation.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/RunTask.h"
#include "support/ScopedEnv.h"
#include "utils/Network.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

// Signs in to the sample site; `edit` changes the document through the holders, then the
// document is saved. Returns the document as loaded and as the service received it.
template <class F> std::pair<json::Json, json::Json> editAndSave(F edit)
{
    AppLocalizations english(QStringLiteral("en"));
    EXPECT_TRUE(english.load());
    AppLocalizations::install(english);
    FakeSecureStorage storage;
    FakeOperator server;
    // The manager is shared between tests, so a connection kept from an earlier server must go
    // before this one listens.
    sharedNetworkManager().clearConnectionCache();
    EXPECT_TRUE(server.listen());
    // Set once the server listens and its URL is known, and before the container creates the
    // controllers that sign in.
    ScopedEnv api("HALIX_API_URL", server.apiUrl().toString().toUtf8());
    state::Container container;
    container.get(domainControllerProvider).set(QString::fromLatin1(sample::kDomain));
    auto& login = container.get(loginControllerProvider);
    runTask(login.login(QString::fromLatin1(sample::kDomain), QString::fromLatin1(sample::kSiteUser),
                        QString::fromLatin1(sample::kSitePassword), false));
    EXPECT_TRUE(waitUntil([&] { return !login.isSigningIn() && login.isSiteLoggedIn(); }));
    auto& store = container.get(accountConfigControllerProvider);
    // Parsed before the edits, as a snapshot they cannot reach.
    const json::Json loaded = json::parse((*store.get())->toBytes());
    edit(container);
    runTask(store.save(login.siteState()->token));
    const FakeSite& site = server.site(QString::fromLatin1(sample::kSiteSandbox));
    // One save in all: the edits change the held document and send no save themselves.
    EXPECT_EQ(site.saveCount, 1);
    return {loaded, json::parse(site.config)};
}

// A route renamed, a code added and the sample favourite relabelled: the body sent differs
// from the loaded document by exactly those three changes.
TEST(SitePagesSaveEndToEnd, RouteCodeAndFavourite)
{
    // Filled inside the lambda, because the container is gone once editAndSave returns.
    QString addedCode;
    const auto [loaded, sent] = editAndSave([&](state::Container& container) {
        auto& routes = container.get(inboundRoutesSelectionControllerProvider);
        routes.selectRoute(0);
        auto route = *routes.selectedRoute();
        route.label = QStringLiteral("Standard jour");
        routes.updateState(route);

        addedCode = container.get(additionalCodesControllerProvider).addOne().code;

        auto& favourites = container.get(favouritesSelectionControllerProvider);
        const auto all = models::Favourite::fromDialplans(container.get(dialplansControllerProvider).list());
        // A failure here leaves only the lambda; the save still runs and the checks below still
        // report.
        ASSERT_FALSE(all.isEmpty());
        favourites.selectFavourite(all.first());
        // The held module is shared by pointer, so the label is changed on a clone and handed over
        // through the controller.
        auto relabelled = all.first().module->clone();
        relabelled->label = QStringLiteral("Accueil VIP");
        favourites.updateModule(relabelled);
    });
    EXPECT_EQ(addedCode, QStringLiteral("*123"));
    json::Json expected = loaded;
    expected["incomingRoute"]["allRoutes"][0]["label"] = "Standard jour";
    expected["internalCode"]["allCodes"].push_back(json::Json{{"code", "*123"}, {"dialPlan", ""}});
    // Relabels the first shared module in document order, the counterpart of all.first() above;
    // once found is set, later shared modules keep their labels.
    bool found = false;
    for (auto& dialplan : expected["dialPlans"]["AllDialPlans"])
        for (auto& module : dialplan["modules"])
            if (!found && module.value("shared", false)) {
                module["label"] = "Accueil VIP";
                found = true;
            }
    ASSERT_TRUE(found);
    EXPECT_EQ(sent, expected) << sent.dump(1);
}

// Global settings, a hotel room, a group and a conference room: every untouched key of the
// site-wide settings comes back unchanged, and the new records land at the end of their lists.
TEST(SitePagesSaveEndToEnd, GlobalHotelGroupsAndConferences)
{
    const auto [loaded, sent] = editAndSave([](state::Container& container) {
        auto& global = container.get(globalConfigControllerProvider);
        auto settings = global.get();
        settings.maxCall = 42;
        global.updateState(settings);
        container.get(hotelRoomControllerProvider).addNewRoom();
        container.get(groupsControllerProvider).addNewGroup(QStringLiteral("New group"));
        container.get(conferencesControllerProvider).addNewConference();
    });
    json::Json trimmed = sent;
    // Copied before the erase, which leaves the list as it was loaded provided the record was
    // added at the end.
    const json::Json room = trimmed["hotelRoom"]["allRoms"].back();
    trimmed["hotelRoom"]["allRoms"].erase(trimmed["hotelRoom"]["allRoms"].size() - 1);
    const json::Json group = trimmed["groups"]["allGroups"].back();
    trimmed["groups"]["allGroups"].erase(trimmed["groups"]["allGroups"].size() - 1);
    const json::Json conference = trimmed["entrGlobalConfig"]["conferences"].back();
    trimmed["entrGlobalConfig"]["conferences"].erase(trimmed["entrGlobalConfig"]["conferences"].size() - 1);

    json::Json expected = loaded;
    expected["entrGlobalConfig"]["maxCall"] = 42;
    EXPECT_EQ(trimmed, expected) << trimmed.dump(1);

    EXPECT_EQ(room["number"], 3);
    // The address joins the site's context and the room's number: room 3 in a context abc gives
    // SIPH_abc_3.
    EXPECT_EQ(room["sip"], "SIPH_" + loaded["context"].get<std::string>() + "_3");
    EXPECT_EQ(room["affName"], "Room 3");
    // A new group's pickup list starts with the group itself, under whatever name it was given.
    EXPECT_EQ(group["pickup"], json::Json::array({group["groupName"]}));
    EXPECT_EQ(conference["maxCall"], 10);
    EXPECT_TRUE(conference["videoMode"].is_null());
}

} // namespace
} // namespace halix::test
