#pragma once

// Endpoint families of the local operator service, each registered from a file of its own.
// A new family adds its file and one line to registerAllRoutes (FakeOperator.cpp).
namespace halix::test {

class FakeOperator;

void registerAccountRoutes(FakeOperator& server); // public/...
void registerCompanyRoutes(FakeOperator& server); // admin/...
void registerSiteRoutes(FakeOperator& server);    // pbx/...
void registerReleaseRoutes(FakeOperator& server); // provisioning service

} // namespace halix::test
