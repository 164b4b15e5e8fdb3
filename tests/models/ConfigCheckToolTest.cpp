// The document check tool, run as the program it is.
#include "ConfigFixtures.h"

#include "support/HeavyDocuments.h"
#include "support/HostileFiles.h"
#include "support/MeasuredRun.h"
#include "support/NestedArrays.h"
#include "utils/Network.h"

#include <QProcess>

namespace halix::test {
namespace {

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runConfigCheck(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral(HALIX_CONFIG_CHECK), {path});
    EXPECT_TRUE(tool.waitForFinished(kWaitMs)) << "the check tool did not end";
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
}

TEST(ConfigCheckTool, WritesAValidDocumentBack)
{
    HostileFiles files;
    const QByteArray document = fixtureBytes(QStringLiteral("account_config.json"));
    const ToolRun run = runConfigCheck(files.withBytes(QStringLiteral("site.json"), document));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(json::parse(run.out), json::parse(document));
}

struct SizeCase
{
    const char* name;
    qint64 bytes;
    const char* error; // the start of standard error
};

std::ostream& operator<<(std::ostream& os, const SizeCase& c)
{
    return os << c.name;
}

class ConfigCheckToolOnSize : public testing::TestWithParam<SizeCase>
{
};

// Files of zeros that take no room on the disk. A file past the console's limit is refused by
// its size, with the console's reason, before a byte of it is read (the largest could not be
// read at all); one at the limit reaches the reader.
TEST_P(ConfigCheckToolOnSize, IsRefusedByItsSizeBeforeItIsRead)
{
    HostileFiles files;
    const ToolRun run = runConfigCheck(files.sparse(QStringLiteral("site.json"), GetParam().bytes));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(GetParam().error)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigCheckToolOnSize,
    testing::Values(SizeCase{"at_the_limit", kMaxJsonAnswerBytes, "(document): expected an object\n"},
                    SizeCase{"one_byte_past_the_limit", kMaxJsonAnswerBytes + 1,
                             "(document): the answer is larger than 67108864 bytes\n"},
                    SizeCase{"a_terabyte", 1ll << 40, "(document): the answer is larger than 67108864 bytes\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase
{
    const char* name;
    QByteArray (*text)();
    QByteArray error; // the whole of standard error
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c)
{
    return os << c.name;
}

class ConfigCheckToolOnShape : public testing::TestWithParam<ShapeCase>
{
};

// A document that is no object is refused at its first byte; one whose tree would take more than
// 16 times its size is refused once the reader holds that much.
TEST_P(ConfigCheckToolOnShape, IsRefusedWithinItsMemoryBudget)
{
    HostileFiles files;
    const ToolRun run = runConfigCheck(files.withBytes(QStringLiteral("site.json"), GetParam().text()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, GetParam().error);
    EXPECT_TRUE(run.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigCheckToolOnShape,
                         testing::Values(ShapeCase{"nested_arrays_at_the_top", [] { return nestedArrays(); },
                                                   "(document): expected an object\n"},
                                         ShapeCase{"nested_arrays_in_an_object", &nestedArraysInAnObject,
                                                   "(document): the document takes more than " +
                                                       QByteArray::number(16 * kNestedArraysInAnObjectBytes) +
                                                       " bytes to hold, 16 times its size\n"},
                                         ShapeCase{"spaces_up_to_the_limit",
                                                   [] { return QByteArray(kMaxJsonAnswerBytes, ' '); },
                                                   "(document): expected an object\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ConfigCheckToolOnHeavyDocument : public testing::TestWithParam<HeavyDocument>
{
};

// Whether the tool reads a document or refuses it, its resident size grows by at most 16 times the
// document over what it holds for a small one: the reader counts its tree and its own buffers,
// and counts a list's new room before it grows (while the old room is still held).
TEST_P(ConfigCheckToolOnHeavyDocument, TakesAtMostSixteenTimesItsSize)
{
    if (kUnderSanitizers)
        GTEST_SKIP() << "the sanitizers' own memory hides the reader's";
    HostileFiles files;
    const MeasuredRun small = runMeasured(
        QStringLiteral(HALIX_CONFIG_CHECK),
        {files.withBytes(QStringLiteral("small.json"), fixtureBytes(QStringLiteral("account_config.json")))});
    ASSERT_EQ(small.exitCode, 0) << small.err.toStdString();
    qint64 bytes = 0;
    QString path;
    {
        const QByteArray text = GetParam().text();
        bytes = text.size();
        path = files.withBytes(QStringLiteral("site.json"), text);
    }
    const MeasuredRun run = runMeasured(QStringLiteral(HALIX_CONFIG_CHECK), {path});
    ASSERT_NE(run.exitCode, -1) << run.err.toStdString();
    const double times = double(run.peakKb - small.peakKb) * 1024 / double(bytes);
    EXPECT_LE(times, 16.0) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigCheckToolOnHeavyDocument, testing::ValuesIn(heavyDocuments()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
