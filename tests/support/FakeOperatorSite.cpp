// pbx/...: the configuration document, PBX parameters and external numbers of the signed-in site.
#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"

namespace halix::test {

namespace {

// Serves a site's configuration, parameters and numbers, and takes in a new configuration. Both
// save routes run the same function, and a flag decides whether the save also counts as applied.
// The next read returns the configuration text that was last saved.
FakeResponse save(FakeSite& site, const FakeRequest& request, bool apply)
{
    // Checked before anything changes, so a refused body leaves the configuration and both
    // counters alone. Only the outer shape matters: an array gets 400, an empty object is stored.
    if (!request.jsonBody().is_object())
        return FakeResponse::error(400, QStringLiteral("Expected the configuration object"));
    site.config = request.body;
    ++site.saveCount;
    // Applying counts as a save too: one plain save and one save with apply raise saveCount by 2
    // and applyCount by 1.
    if (apply)
        ++site.applyCount;
    json::Json alert = json::Json::object();
    alert["warnings"] = json::Json::array();
    alert["errors"] = json::Json::array();
    json::Json feedback = json::Json::object();
    feedback["result"] = 200;
    feedback["message"] = apply ? "Configuration saved and applied" : "Configuration saved";
    feedback["alert"] = alert;
    return FakeResponse::json(feedback);
}

} // namespace

void registerSiteRoutes(FakeOperator& server)
{
    server.apiRoute("GET", QStringLiteral("pbx/getPbxConfig/0"), forSite([](FakeSite& site, const FakeRequest&) {
                        return FakeResponse::text(200, site.config, "application/json; charset=utf-8");
                    }));
    server.apiRoute("GET", QStringLiteral("pbx/getPbxParams"),
                    forSite([](FakeSite& site, const FakeRequest&) { return FakeResponse::json(site.params); }));
    server.apiRoute("GET", QStringLiteral("pbx/getPbxSdas"),
                    forSite([](FakeSite& site, const FakeRequest&) { return FakeResponse::json(site.sdas); }));
    server.apiRoute("POST", QStringLiteral("pbx/savePbxConfig"),
                    forSite([](FakeSite& site, const FakeRequest& request) { return save(site, request, false); }));
    server.apiRoute("POST", QStringLiteral("pbx/savePbxConfigAndApply"),
                    forSite([](FakeSite& site, const FakeRequest& request) { return save(site, request, true); }));
}

} // namespace halix::test
