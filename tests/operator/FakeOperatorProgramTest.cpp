// The local operator service as a program: which arguments start it, with which clock, and
// which it refuses.
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

// Runs the operator service as a process of its own, once for each set of arguments, and reads its
// output until it prints its clock or ends. A case with exit code 0 must print the expected start
// and its address, and is then killed; another must end by itself with its code and message. A
// separate test asks clockStart directly, without a process.
struct ProgramCase
{
    const char* name;
    QStringList arguments;
    const char* clock;      // the start it prints
    int exitCode = 0;       // a refusal's exit code, 0 when it starts
    const char* error = ""; // part of a refusal's message
};

class FakeOperatorProgram : public ::testing::TestWithParam<ProgramCase>
{
};

TEST_P(FakeOperatorProgram, StartsOrRefusesItsArguments)
{
    const ProgramCase& c = GetParam();
    QProcess program;
    program.start(QStringLiteral(HALIX_FAKE_OPERATOR_PROGRAM), c.arguments);
    ASSERT_TRUE(program.waitForStarted(10000));
    static const QRegularExpression clockLine(QStringLiteral("clock starts: (\\S+)"));
    QByteArray output;
    QRegularExpressionMatch clock;
    // Output may come in pieces, so it is gathered and searched as a whole. The wait's result is
    // not used: the checks below tell a start from a refusal and from silence.
    waitUntil([&] {
        output += program.readAllStandardOutput();
        clock = clockLine.match(QString::fromUtf8(output));
        return clock.hasMatch() || program.state() == QProcess::NotRunning;
    });
    if (c.exitCode != 0) {
        ASSERT_EQ(program.state(), QProcess::NotRunning) << "it starts: " << output.toStdString();
        EXPECT_EQ(program.exitCode(), c.exitCode);
        EXPECT_TRUE(program.readAllStandardError().contains(c.error));
        return;
    }
    ASSERT_TRUE(clock.hasMatch()) << "it does not start: " << program.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains("listening on http://127.0.0.1:")) << output.toStdString();
    // Compared as date-times, so the way the program writes the time does not matter.
    EXPECT_EQ(QDateTime::fromString(clock.captured(1), Qt::ISODate),
              QDateTime::fromString(QString::fromLatin1(c.clock), Qt::ISODate))
        << clock.captured(1).toStdString();
    program.kill();
    program.waitForFinished(10000);
}

// The clock starts where it is told, else at the tests' fixed time.
TEST(FakeOperatorClock, StartsWhereGivenElseAtTheFixedTime)
{
    EXPECT_EQ(FakeOperator::clockStart(QString()), FakeOperator::fixedNow());
    EXPECT_EQ(FakeOperator::clockStart(QStringLiteral("2027-01-09T07:05:03")),
              QDateTime(QDate(2027, 1, 9), QTime(7, 5, 3)));
    EXPECT_FALSE(FakeOperator::clockStart(QStringLiteral("tomorrow")).isValid());
}

// Port 0 lets the system pick a free port, so runs do not collide. The names become part of the
// test names, where letters, digits and underscores are allowed, and they must differ.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FakeOperatorProgram,
    ::testing::Values(
        ProgramCase{"port_alone_starts_at_the_fixed_time", {"--port", "0"}, "2026-03-18T14:30:00"},
        ProgramCase{"now_fixes_the_start", {"--port", "0", "--now", "2027-01-09T07:05:03"}, "2027-01-09T07:05:03"},
        ProgramCase{
            "now_that_is_no_date_is_refused", {"--now", "tomorrow"}, "", 2, "--now tomorrow is not a date-time"},
        ProgramCase{"fail_without_path_is_refused", {"--fail", "GET"}, "", 2, "--fail expects"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
