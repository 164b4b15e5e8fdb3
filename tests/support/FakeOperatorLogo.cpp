// custom/...: the company logo of the signed-in account.
#include "support/FakeOperatorLogo.h"

#include "support/FakeMultipart.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"
#include "support/Fixtures.h"

#include <memory>

namespace halix::test {

// Serves one logo per server, starting from a fixture image that is loaded once and kept. Both
// routes need a session, but the logo is not kept per account: the last upload sets what every
// session on that server gets.
const QByteArray& fakeLogo()
{
    static const QByteArray logo = readFixture(QStringLiteral("sample-site/logo.png"));
    return logo;
}

void registerLogoRoutes(FakeOperator& server)
{
    // Both handlers share this copy, so a download sees the last upload while fakeLogo() keeps its
    // original bytes.
    auto logo = std::make_shared<QByteArray>(fakeLogo());
    server.apiRoute("GET", QStringLiteral("custom/getLogo"),
                    forSession([logo](FakeOperator&, const FakeRequest&, const FakeSession&) {
                        return FakeResponse::text(200, *logo, "image/png");
                    }));
    server.apiRoute("POST", QStringLiteral("custom/setLogo"),
                    forSession([logo](FakeOperator&, const FakeRequest& request, const FakeSession&) {
                        const QList<FakeFormPart> parts = formParts(request);
                        // Only the first part counts, whatever its field name; a refused upload
                        // leaves the logo as it was.
                        if (parts.isEmpty() || !parts.first().fileName)
                            return FakeResponse::error(400, QStringLiteral("Expected a multipart file"));
                        *logo = parts.first().content;
                        return FakeResponse::json(json::Json::object());
                    }));
}

} // namespace halix::test
