#pragma once

#include <QByteArray>

namespace halix::test {

class FakeOperator;

// custom/getLogo and custom/setLogo: the signed-in account's company logo. A test calls this
// once on its server; an upload replaces the logo served afterwards.
void registerLogoRoutes(FakeOperator& server);

// The logo served before any upload: the sample company's picture, a PNG.
const QByteArray& fakeLogo();

} // namespace halix::test
