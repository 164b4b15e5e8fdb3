#include "dialplan/TestJson.h"

#include "models/dialplan/Dialplans.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <set>

using namespace halix;

// A dialplan holding the start module and one module of every type, each with its keys
// given: read and written back byte for byte, every module read by its own type.
TEST(AllModuleTypes, ReadAndWriteBackByteForByte)
{
    const json::Json in = test::readFixtureJson(QStringLiteral("dialplan/all_module_types.json"));

    const Dialplans dialplans = Dialplans::fromJson(in);
    EXPECT_EQ(test::dumpJson(dialplans.toJson()), test::dumpJson(in));

    const auto& modules = dialplans.allDialPlans[0].modules;
    ASSERT_EQ(modules.size(), 39);
    std::set<std::string> codes;
    for (const auto& m : modules) {
        EXPECT_NE(m->kind(), ModuleKind::Fallback) << m->moduleType().toStdString();
        codes.insert(m->moduleType().toStdString());
    }
    std::set<std::string> table;
    for (const auto& entry : moduleTypeTable())
        table.insert(entry.code.toStdString());
    EXPECT_EQ(codes, table);
}
