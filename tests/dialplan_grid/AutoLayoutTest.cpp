/*
 * Checks how DialplanUtils decides that stored positions need a new layout, how it lays modules
 * out by following their links from the start module, and how it measures the width of a
 * condition. Small module graphs are wrapped in a dialplan, updateToNewVersion changes that
 * dialplan in place, and the resulting list is compared as text or module by module. Widths feed
 * the layout, because they set how far apart a condition's two outputs are placed. The larger
 * graphs at the end check that long chains finish and that widths and coordinates stop at a fixed
 * bound.
 */
#include "GridTestSupport.h"
#include "GridTestTypes.h"
#include "utils/dialplan/DialplanUtils.h"

#include <gtest/gtest.h>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace halix;
using namespace halix::test;

namespace {

Dialplan dialplanOf(QList<ModulePtr> modules)
{
    Dialplan d;
    d.name = QStringLiteral("DialPlan1");
    d.label = QStringLiteral("Main");
    d.modules = std::move(modules);
    return d;
}

// "name x,y" per module, in list order.
struct OldCase
{
    const char* name;
    double x;
    double y;
    bool old;
};

class OldVersionTest : public ::testing::TestWithParam<OldCase>
{
};

TEST_P(OldVersionTest, PositionsOutsideTheLaidOutAreaAreOld)
{
    const OldCase& c = GetParam();
    // Module0 sits inside the area, so the position of T alone decides the result.
    const Dialplan d = dialplanOf({start("Module0", 60, 1), terminal("T", c.x, c.y)});
    EXPECT_EQ(DialplanUtils::isDialplanOldVersion(d), c.old);
}

// A position is inside when x lies strictly between 0 and 120 and y strictly between 0 and 100:
// 0.5 passes while 0, 120 and row 100 do not. NaN must count as old too, although each ordered
// comparison with it is false, so a check written only as "x <= 0 or x >= 120" would miss it.
INSTANTIATE_TEST_SUITE_P(Positions, OldVersionTest,
                         ::testing::Values(OldCase{"inside", 60, 4, false}, OldCase{"last_cell", 119, 99, false},
                                           OldCase{"column_zero", 0, 5, true}, OldCase{"row_zero", 5, 0, true},
                                           OldCase{"column_120", 120, 5, true}, OldCase{"row_100", 5, 100, true},
                                           OldCase{"new_start_column", 160, 1, true},
                                           OldCase{"never_stored", -1, -1, true},
                                           OldCase{"fraction_inside", 0.5, 0.5, false},
                                           OldCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), 5, true}),
                         [](const ::testing::TestParamInfo<OldCase>& info) { return std::string(info.param.name); });

TEST(OldVersionTest, AnEmptyDialplanIsNotOld)
{
    EXPECT_FALSE(DialplanUtils::isDialplanOldVersion(dialplanOf({})));
}

struct LayoutCase
{
    const char* name;
    // Called inside the test body, so the modules are built when the case runs and not when the
    // table is registered.
    std::function<QList<ModulePtr>()> modules;
    const char* places; // after the layout, in list order
};

class AutoLayoutGoldenTest : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(AutoLayoutGoldenTest, PlacesReachedModulesAndDropsTheOthers)
{
    Dialplan d = dialplanOf(GetParam().modules());
    DialplanUtils::updateToNewVersion(d);
    EXPECT_EQ(placesText(d), QString::fromLatin1(GetParam().places));
    for (const ModulePtr& m : d.modules)
        EXPECT_EQ(m->label, QString()) << m->name.toStdString();
}

// The expected places follow from a few steps. The module after a start or classic module goes 3
// rows down in the same column. The outputs of a condition go 2 rows down, width + 1 columns to
// the left and right, where the width is 1 plus the widths found below both outputs. For
// nested_conditions, C2 has width 1 and C1 has width 2, so C1 at column 60 puts its outputs at 57
// and 63, and C2 puts its own at 55 and 59.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AutoLayoutGoldenTest,
    ::testing::Values(LayoutCase{"new_dialplan", [] { return QList<ModulePtr>{start("Module0", 160, 1)}; },
                                 "Module0 60,1"},
                      LayoutCase{"classic_then_condition",
                                 [] {
                                     // The start is not first in the list and the stored positions
                                     // are arbitrary: places come from the links alone, while the
                                     // list order stays as it was.
                                     return QList<ModulePtr>{terminal("F", 3, 3), start("Module0", 160, 1, "A"),
                                                             condition("C", 0, 0, "T", "F"), classic("A", 7, 7, "C"),
                                                             terminal("T", 0, 0)};
                                 },
                                 "F 62,9 | Module0 60,1 | C 60,7 | A 60,4 | T 58,9"},
                      // The inner condition widens the outer one by its own width.
                      LayoutCase{"nested_conditions",
                                 [] {
                                     return QList<ModulePtr>{start("S", 0, 0, "C1"),
                                                             condition("C1", 0, 0, "C2", "T3"),
                                                             condition("C2", 0, 0, "T1", "T2"),
                                                             terminal("T1", 0, 0),
                                                             terminal("T2", 0, 0),
                                                             terminal("T3", 0, 0)};
                                 },
                                 "S 60,1 | C1 60,4 | C2 57,6 | T1 55,8 | T2 59,8 | T3 63,6"},
                      // The later link places the shared module again; what lies below it stays.
                      LayoutCase{"shared_target",
                                 [] {
                                     // T is first placed below A at 58,9 and U below it at 58,12.
                                     // The link from B then moves T to 62,9, and U is not moved
                                     // along.
                                     return QList<ModulePtr>{start("S", 0, 0, "C"),   condition("C", 0, 0, "A", "B"),
                                                             classic("A", 0, 0, "T"), classic("B", 0, 0, "T"),
                                                             classic("T", 0, 0, "U"), terminal("U", 0, 0)};
                                 },
                                 "S 60,1 | C 60,4 | A 58,6 | B 62,6 | T 62,9 | U 58,12"},
                      LayoutCase{"link_back_to_start",
                                 [] {
                                     // The link back moves the start from row 1 to row 7, 3 rows
                                     // below A, and the walk ends there instead of going round
                                     // again.
                                     return QList<ModulePtr>{start("S", 0, 0, "A"), classic("A", 0, 0, "S")};
                                 },
                                 "S 60,7 | A 60,4"},
                      LayoutCase{"unreachable_modules_removed",
                                 [] {
                                     // Being linked from Lost does not save Lost2, since neither
                                     // can be reached from S. The link to Missing matches no
                                     // module and simply ends the walk.
                                     return QList<ModulePtr>{start("S", 0, 0, "A"), classic("Lost", 0, 0, "Lost2"),
                                                             classic("A", 0, 0, "Missing"), terminal("Lost2", 0, 0)};
                                 },
                                 "S 60,1 | A 60,4"},
                      // A cycle below a condition that does not come back to it still ends.
                      LayoutCase{"cycle_below_a_condition",
                                 [] {
                                     // C has width 2, so D first lands at 57,6; D has width 1, so
                                     // E lands at 55,8. The link from E then moves D to 55,11.
                                     return QList<ModulePtr>{start("S", 0, 0, "C"), condition("C", 0, 0, "D"),
                                                             condition("D", 0, 0, "E"), classic("E", 0, 0, "D")};
                                 },
                                 "S 60,1 | C 60,4 | D 55,11 | E 55,8"},
                      LayoutCase{"unknown_type_ends_the_walk",
                                 [] {
                                     // The unknown module is still placed and kept; only the walk
                                     // beyond it stops.
                                     return QList<ModulePtr>{start("S", 0, 0, "U"), unknown("U", 0, 0)};
                                 },
                                 "S 60,1 | U 60,4"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The walk has nowhere to begin without a start module, so the call reports this by throwing, and
// callers can rely on the dialplan being as it was before.
TEST(AutoLayoutTest, WithoutAStartModuleNothingChanges)
{
    Dialplan d = dialplanOf({classic("A", 3, 3, "B"), terminal("B", 200, 4)});
    const Dialplan before = d;
    EXPECT_THROW(DialplanUtils::updateToNewVersion(d), std::runtime_error);
    EXPECT_EQ(d, before);
}

// A walk that recursed once per module would go about 1000 calls deep here, so both the layout and
// the width measurement are run on the chain.
TEST(AutoLayoutTest, LongChainsDoNotExhaustTheStack)
{
    QList<ModulePtr> modules{start("S", 0, 0, "M1")};
    const int n = 1000;
    for (int i = 1; i < n; ++i) {
        const QByteArray name = "M" + QByteArray::number(i);
        const QByteArray next = "M" + QByteArray::number(i + 1);
        // Odd modules are conditions with a single output, so each adds just 1 to the width and
        // the total grows linearly instead of doubling.
        modules.append(i % 2 ? condition(name.constData(), 0, 0, next.constData(), nullptr)
                             : classic(name.constData(), 0, 0, next.constData()));
    }
    modules.append(terminal(("M" + QByteArray::number(n)).constData(), 0, 0));
    Dialplan d = dialplanOf(modules);
    DialplanUtils::updateToNewVersion(d);
    EXPECT_EQ(d.modules.size(), n + 1);
    // M1 to M999 hold 500 odd numbers, hence 500 conditions and a width of n / 2.
    EXPECT_EQ(DialplanUtils::calculateConditionalOffset(d.modules, d.modules[1], d.modules[1]->name), n / 2);
}

// Start -> C0; each Ck splits to Ak and Bk, which both lead to C(k+1); the last pair ends
// in one terminal. The width of Ck is 2^(levels - k) - 1: it passes any integer near the top.
QList<ModulePtr> stackedDiamonds(int levels)
{
    auto name = [](char kind, int k) { return kind + QByteArray::number(k); };
    QList<ModulePtr> modules{start("S", 160, 1, "C0")};
    for (int k = 0; k < levels; ++k) {
        // Both branches of a level get the same target, so the number of routes doubles per level
        // while the number of modules grows by three.
        const QByteArray below = k + 1 < levels ? name('C', k + 1) : QByteArray("T");
        modules.append(condition(name('C', k).constData(), 0, 0, name('A', k).constData(), name('B', k).constData()));
        modules.append(classic(name('A', k).constData(), 0, 0, below.constData()));
        modules.append(classic(name('B', k).constData(), 0, 0, below.constData()));
    }
    modules.append(terminal("T", 0, 0));
    return modules;
}

TEST(AutoLayoutTest, DeepDiamondsSaturateWidthsAndPlaces)
{
    constexpr int kLevels = 40;
    // One bound serves for both widths and coordinates.
    constexpr double kLimit = 1'000'000;
    Dialplan d = dialplanOf(stackedDiamonds(kLevels));
    const QList<ModulePtr> before = d.modules;
    auto offsetOf = [&](const QString& name) {
        const auto m = std::find_if(before.begin(), before.end(), [&](const ModulePtr& p) { return p->name == name; });
        // No width is negative, so -1 makes a misspelt name fail the comparison.
        return m == before.end() ? -1 : DialplanUtils::calculateConditionalOffset(before, *m, name);
    };
    EXPECT_EQ(offsetOf(QStringLiteral("C39")), 1);
    // C21 has 19 levels from itself down, giving 524287, the largest width here still below the
    // bound. C20 would be 1048575 and is cut to 1000000.
    EXPECT_EQ(offsetOf(QStringLiteral("C21")), (1 << 19) - 1);
    EXPECT_EQ(offsetOf(QStringLiteral("C20")), kLimit);
    EXPECT_EQ(offsetOf(QStringLiteral("C0")), kLimit);

    DialplanUtils::updateToNewVersion(d);
    ASSERT_EQ(d.modules.size(), before.size());
    QHash<QString, ModulePtr> byName;
    for (const ModulePtr& m : d.modules) {
        EXPECT_TRUE(std::isfinite(m->xPos) && std::isfinite(m->yPos)) << m->name.toStdString();
        EXPECT_LE(std::abs(m->xPos), kLimit) << m->name.toStdString();
        EXPECT_LE(std::abs(m->yPos), kLimit) << m->name.toStdString();
        byName.insert(m->name, m);
    }
    for (int k = 0; k < kLevels; ++k) {
        const ModulePtr a = byName.value(QStringLiteral("A%1").arg(k));
        const ModulePtr b = byName.value(QStringLiteral("B%1").arg(k));
        const ModulePtr c = byName.value(QStringLiteral("C%1").arg(k));
        ASSERT_TRUE(a && b && c);
        // Left must stay left of right even where the width or a coordinate has been cut to the
        // bound.
        EXPECT_LT(a->xPos, b->xPos) << k;
        // Rows hold although a shared condition is placed twice: Ak and Bk are on the same row, so
        // both links give the module below them the same row.
        EXPECT_EQ(a->yPos, c->yPos + 2) << k;
        EXPECT_EQ(b->yPos, c->yPos + 2) << k;
    }
    // The top condition's outputs go the saturated width either side of the start column; the
    // right one stops at the bound.
    EXPECT_EQ(byName.value(QStringLiteral("A0"))->xPos, 60 - kLimit - 1);
    // Unbounded this would be 60 + 1000000 + 1 = 1000061, while the left side, at -999941, still
    // fits.
    EXPECT_EQ(byName.value(QStringLiteral("B0"))->xPos, kLimit);
    // A fresh layout can itself reach outside the grid, so this check may stay true after the
    // update; don't use it as a sign that the layout has not run.
    EXPECT_TRUE(DialplanUtils::isDialplanOldVersion(d));
}

TEST(ConditionalOffsetTest, SharedSubtreesCountOnceEachTimeTheyAreReached)
{
    // C -> (D, D): D's width counts on both sides; D -> (T, T).
    const QList<ModulePtr> modules{condition("C", 0, 0, "D", "D"), condition("D", 0, 0, "T", "T"), terminal("T", 0, 0)};
    // C adds 1 and each of its two links to D adds D's width of 1; T adds nothing.
    EXPECT_EQ(DialplanUtils::calculateConditionalOffset(modules, modules[0], QStringLiteral("C")), 3);
    // Measured from below, the walk back to the module being measured counts 0.
    const QList<ModulePtr> loop{condition("C", 0, 0, "A"), classic("A", 0, 0, "C")};
    EXPECT_EQ(DialplanUtils::calculateConditionalOffset(loop, loop[0], QStringLiteral("C")), 1);
    // Starting from A, the classic module adds nothing and its link reaches C, the module being
    // measured, where counting stops without adding C's own 1.
    EXPECT_EQ(DialplanUtils::calculateConditionalOffset(loop, loop[1], QStringLiteral("C"), false), 0);
}

} // namespace
