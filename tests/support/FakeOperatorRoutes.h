#pragma once

// Endpoint families of the local operator service, each registered from a file of its own.
// A new family adds its file and one line to registerAllRoutes (FakeOperator.cpp).
#include "support/FakeOperator.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <type_traits>
#include <variant>

namespace halix::test {

// A handler given the session of the request's bearer token.
using SessionHandler = std::function<FakeResponse(FakeOperator&, const FakeRequest&, const FakeSession&)>;

// Wraps a handler that needs a session; a request without a live bearer token is refused
// with 401.
FakeHandler forSession(SessionHandler handler);
// Wraps a handler that needs a company session (token levels 0 to 3): 401 without a session,
// 403 "Company token required" with another token.
FakeHandler forCompany(SessionHandler handler);
// The company session of a request, or the refusal forCompany answers with.
std::variant<FakeSession, FakeResponse> companySession(FakeOperator& server, const FakeRequest& request);
// Wraps a handler that needs the site of the request's bearer token; a request without a
// session is refused with 401, one without a site token with 403.
FakeHandler forSite(std::function<FakeResponse(FakeSite&, const FakeRequest&)> handler);

// The data an endpoint family keeps per site, held by the server as a child named `storeName`;
// a site's data is made by `seed()` at its first use.
template <class T> class FakeSiteStore : public QObject
{
public:
    QHash<QString, T> sites;
};

template <class Seed>
auto& fakeSiteData(FakeOperator& server, const QString& storeName, const QString& sandbox, Seed seed)
{
    using T = std::invoke_result_t<Seed>;
    auto* store = static_cast<FakeSiteStore<T>*>(server.findChild<QObject*>(storeName, Qt::FindDirectChildrenOnly));
    if (!store) {
        store = new FakeSiteStore<T>;
        store->setObjectName(storeName);
        store->setParent(&server);
    }
    auto it = store->sites.find(sandbox);
    if (it == store->sites.end())
        it = store->sites.insert(sandbox, seed());
    return *it;
}

// The node of `sandbox` in the company tree below `node` (itself included), or nullptr; const
// or not as `node` is.
template <class J> J* findNodeBelow(J& node, const std::string& sandbox)
{
    if (!node.is_object())
        return nullptr;
    if (node.value("sandbox", std::string()) == sandbox)
        return &node;
    auto children = node.find("childrens");
    if (children == node.end() || !children->is_array())
        return nullptr;
    for (J& child : *children)
        if (J* found = findNodeBelow(child, sandbox))
            return found;
    return nullptr;
}

void registerAccountRoutes(FakeOperator& server);   // public/...
void registerCompanyRoutes(FakeOperator& server);   // admin/...
void registerSiteRoutes(FakeOperator& server);      // pbx/...
void registerReleaseRoutes(FakeOperator& server);   // provisioning service
void registerInstallerRoutes(FakeOperator& server); // provisioning service files
void registerMusicRoutes(FakeOperator& server);     // pbx/... music library
void registerVelmiraRoutes(FakeOperator& server);   // velmira/... assistant
void registerInseeRoutes(FakeOperator& server);     // /communes/ (the geographic service, outside /api/v1)
void registerDeviceRoutes(FakeOperator& server);    // pbx/... phone provisioning, admin/getDriverList, supervision
void registerContactRoutes(FakeOperator& server);   // contact/...
void registerCallLogRoutes(FakeOperator& server);   // pbx/getCdr
// admin/... and custom/... of the tree's nodes, with sample-site/tree-details.json of `fixturesDir`.
void registerTreeRoutes(FakeOperator& server, const QString& fixturesDir);

// The sample music library of a fixtures folder (sample-site/music/library.json and its
// files); throws std::runtime_error when a file is missing.
QList<FakeMusic> loadSampleMusics(const QString& fixturesDir);

} // namespace halix::test
