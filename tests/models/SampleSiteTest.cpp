#include "models/AccountConfig.h"
#include "models/AdminConfig.h"
#include "models/SDA.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace halix;
using namespace halix::models;

namespace {

std::optional<QByteArray> sampleSite(const char* name)
{
    QFile file(QStringLiteral(HALIX_FIXTURES_DIR "/sample-site/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

// The site that the local operator service serves reads, and writes back what it read.
TEST(SampleSite, ReadsAndWritesBackUnchanged)
{
    const auto config = sampleSite("pbx-config.json");
    const auto params = sampleSite("pbx-params.json");
    const auto sdas = sampleSite("sdas.json");
    if (!config || !params || !sdas)
        GTEST_SKIP() << "no sample site in this tree";

    const json::Json document = json::parse(*config);
    EXPECT_EQ(json::parse(AccountConfig::fromBytes(*config).toBytes()), document);
    EXPECT_NO_THROW(json::read<AdminConfig>(json::parse(*params)));
    EXPECT_NO_THROW(json::read<SDAList>(json::parse(*sdas)));
}
