/*
 * Reads one fixture of sample dialplans and checks it from two sides: the written text must equal
 * the dumped input, and picked modules must have the expected C++ type and field values. Both
 * tests load the fixture through the same helper, and modules are addressed by position, so
 * reordering the fixture breaks the second test.
 */
#include "TestJson.h"

#include "models/dialplan/Dialplans.h"
#include "models/dialplan/module/ClassicAndTerminalModules.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace halix;

namespace {

json::Json sample()
{
    return test::readFixtureJson(QStringLiteral("dialplan/dialplans.json"));
}

} // namespace

TEST(SampleDialplans, ReadAndWriteBackByteForByte)
{
    const json::Json in = sample();
    const Dialplans dialplans = Dialplans::fromJson(in);
    EXPECT_EQ(test::dumpJson(dialplans.toJson()), test::dumpJson(in));
}

TEST(SampleDialplans, EveryModuleGetsItsTypeAndItsValues)
{
    const Dialplans dialplans = Dialplans::fromJson(sample());
    ASSERT_EQ(dialplans.allDialPlans.size(), 2);
    const auto& modules = dialplans.allDialPlans[0].modules;
    ASSERT_EQ(modules.size(), 26);

    // The cast gives null when the module was read as another type, so an ASSERT stops the test
    // before the pointer is used.
    const auto queue = std::dynamic_pointer_cast<const ExtendedQueueModule>(modules[7]);
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->maxCall, 3);
    EXPECT_EQ(queue->next, QString("Module8"));
    EXPECT_EQ(queue->agents, QList<QString>({"jdupont", "amartin"}));
    EXPECT_EQ(queue->messageMinute, QString("minute.mp3"));

    const auto group = std::dynamic_pointer_cast<const GroupModule>(modules[8]);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->allChild.size(), 2);
    EXPECT_TRUE(group->allChild[1].callSecondary);

    const auto vcall = std::dynamic_pointer_cast<const VariableCallModule>(modules[5]);
    ASSERT_TRUE(vcall);
    EXPECT_EQ(vcall->xPos, 62.5);
    EXPECT_EQ(vcall->variable, QString("target"));
    EXPECT_EQ(vcall->timeout, 35);

    const auto conference = std::dynamic_pointer_cast<const ConferenceModule>(modules[18]);
    ASSERT_TRUE(conference);
    EXPECT_EQ(conference->number, "12");
    EXPECT_FALSE(conference->announceJoinQuit);

    // Index 25 is the last of the 26 modules; it lands in the Fallback kind and still has a
    // default label.
    EXPECT_EQ(modules[25]->kind(), ModuleKind::Fallback);
    EXPECT_EQ(modules[25]->defaultLabel(), "teleport");
}
