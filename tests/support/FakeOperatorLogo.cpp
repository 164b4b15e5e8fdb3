// custom/...: the company logo of the signed-in account.
#include "support/FakeOperatorLogo.h"

#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"

#include <memory>

namespace halix::test {

void registerLogoRoutes(FakeOperator& server)
{
    auto logo = std::make_shared<QByteArray>(kFakeLogo);
    server.apiRoute("GET", QStringLiteral("custom/getLogo"),
                    forSession([logo](FakeOperator&, const FakeRequest&, const FakeSession&) {
                        return FakeResponse::text(200, *logo, "image/png");
                    }));
    server.apiRoute("POST", QStringLiteral("custom/setLogo"),
                    forSession([logo](FakeOperator&, const FakeRequest& request, const FakeSession&) {
                        if (!request.header("content-type").startsWith("multipart/form-data; boundary="))
                            return FakeResponse::error(400, QStringLiteral("Expected a multipart body"));
                        // The file part's bytes: between the blank line after its head and the closing boundary.
                        const QByteArray boundary = "--" + request.header("content-type").mid(30);
                        const qsizetype head = request.body.indexOf("\r\n\r\n");
                        const qsizetype end = request.body.indexOf("\r\n" + boundary, head);
                        if (head < 0 || end < 0)
                            return FakeResponse::error(400, QStringLiteral("Malformed multipart body"));
                        *logo = request.body.mid(head + 4, end - head - 4);
                        return FakeResponse::json(json::Json::object());
                    }));
}

} // namespace halix::test
