#pragma once

// Endpoint families of the local operator service, each registered from a file of its own.
// A new family adds its file and one line to registerAllRoutes (FakeOperator.cpp).
#include "support/FakeOperator.h"

#include <QList>
#include <QString>

namespace halix::test {

// Wraps a handler that needs the site of the request's bearer token; a request without a
// session is refused with 401, one without a site token with 403.
FakeHandler forSite(std::function<FakeResponse(FakeSite&, const FakeRequest&)> handler);

void registerAccountRoutes(FakeOperator& server);   // public/...
void registerCompanyRoutes(FakeOperator& server);   // admin/...
void registerSiteRoutes(FakeOperator& server);      // pbx/...
void registerReleaseRoutes(FakeOperator& server);   // provisioning service
void registerInstallerRoutes(FakeOperator& server); // provisioning service files
void registerMusicRoutes(FakeOperator& server);   // pbx/... music library
void registerVelmiraRoutes(FakeOperator& server); // velmira/... assistant
void registerInseeRoutes(FakeOperator& server);   // /communes/ (the geographic service, outside /api/v1)
void registerDeviceRoutes(FakeOperator& server);  // pbx/... phone provisioning, admin/getDriverList, supervision
void registerContactRoutes(FakeOperator& server); // contact/...
void registerCallLogRoutes(FakeOperator& server); // pbx/getCdr
// admin/... and custom/... of the tree's nodes, with sample-site/tree-details.json of `fixturesDir`.
void registerTreeRoutes(FakeOperator& server, const QString& fixturesDir);

// The sample music library of a fixtures folder (sample-site/music/library.json and its
// files); throws std::runtime_error when a file is missing.
QList<FakeMusic> loadSampleMusics(const QString& fixturesDir);

} // namespace halix::test
