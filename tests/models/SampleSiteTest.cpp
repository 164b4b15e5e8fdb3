/*
 * Runs the sample site's three JSON files through the record readers. The configuration must also
 * come back equal after writing, while the parameters and the numbers only have to read without an
 * exception.
 */
#include "models/AccountConfig.h"
#include "models/AdminConfig.h"
#include "models/SDA.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace halix;
using namespace halix::models;

namespace {

QByteArray sampleSite(const char* name)
{
    return test::readFixture(QStringLiteral("sample-site/") + QLatin1String(name));
}

} // namespace

// The site that the local operator service serves reads, and writes back what it read.
TEST(SampleSite, ReadsAndWritesBackUnchanged)
{
    const QByteArray config = sampleSite("pbx-config.json");
    const QByteArray params = sampleSite("pbx-params.json");
    const QByteArray sdas = sampleSite("sdas.json");

    const json::Json document = json::parse(config);
    // Both sides are parsed before comparing, so the file's spacing does not matter.
    EXPECT_EQ(json::parse(AccountConfig::fromBytes(config).toBytes()), document);
    EXPECT_NO_THROW(json::read<AdminConfig>(json::parse(params)));
    EXPECT_NO_THROW(json::read<SDAList>(json::parse(sdas)));
}
