#pragma once

#include <QByteArray>

namespace halix::test {

class FakeOperator;

// custom/getLogo and custom/setLogo: the signed-in account's company logo. A test calls this
// once on its server; an upload replaces the logo served afterwards.
void registerLogoRoutes(FakeOperator& server);

// The logo served before any upload.
inline const QByteArray kFakeLogo = QByteArray("\x89PNG\r\n\x1a\nfake-logo", 17);

} // namespace halix::test
