// The provisioning service: key values such as the latest release ("version_windows").
#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"

namespace halix::test {

// Answers key lookups on the provisioning service, asking the server for the value at each request
// rather than once at registration.
void registerReleaseRoutes(FakeOperator& server)
{
    server.provisioningRoute("GET", QStringLiteral("getkeyvalue/{key}"),
                             [](FakeOperator& self, const FakeRequest& request) {
                                 const QString key = request.captures.value(QStringLiteral("key"));
                                 const auto value = self.keyValue(key);
                                 // This tests for a missing value, not an empty one: a key held
                                 // with an empty string is answered with that empty value, not
                                 // with 404.
                                 if (!value)
                                     return FakeResponse::error(404, QStringLiteral("Unknown key"));
                                 json::Json answer = json::Json::object();
                                 answer["key"] = json::toStd(key);
                                 answer["value"] = json::toStd(*value);
                                 return FakeResponse::json(answer);
                             });
}

} // namespace halix::test
