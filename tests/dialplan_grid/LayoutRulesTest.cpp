/*
 * Checks the grid layout of the start, classic, conditional, terminal and fallback kinds. A table
 * of cases runs through expectLayoutRules, two diagrams are compared with stored fixtures, and
 * single tests cover default paths, bar widths, indicators, cell blocking and path order. The
 * tests that route paths first call placeModules, because routing works on the cells blocked
 * there; some then block more cells by hand to close a route. Expected texts list cells and paths
 * in the order produced, so a change of order fails them too.
 */
#include "GridTestSupport.h"
#include "GridTestTypes.h"
#include "support/ConsoleCapture.h"
#include "support/Fixtures.h"
#include "utils/dialplan/DialplanLayoutDump.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"

#include <gtest/gtest.h>

using namespace halix;
using namespace halix::test;

namespace {

QString fixture(const QString& name)
{
    return QString::fromUtf8(readFixture(QStringLiteral("dialplan_grid/") + name));
}

// Builds the layout from scratch for the given modules, so the diagram depends on nothing but them
// and the crop.
QString dump(const QList<ModulePtr>& modules, QRect crop)
{
    Dialplan dialplan;
    dialplan.modules = modules;
    DialplanLayout layout;
    rebuildDialplanLayout(layout, modules);
    return dumpDialplanLayout(dialplan, layout, crop);
}

class KindRulesTest : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(KindRulesTest, ReservesTilesStubsAndPaths)
{
    expectLayoutRules(GetParam());
}

// Each case gives reserved cells, tiles, stubs and routed paths; the bar is left out since
// expectLayoutRules does not compare it. An unset classic link at (10, 5) puts its tile three rows
// down at (10, 8), reserves (10, 6) plus the tile with its eight neighbours, and draws a stub
// through rows 6 and 7. A link naming an absent module ("Gone") loses the tile and the stub but
// gets no route either.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindRulesTest,
    ::testing::Values(
        RuleCase{"classic_unset", [] { return QList<ModulePtr>{classic("M", 10, 5)}; },
                 "10,6 10,8 10,7 10,9 9,8 9,7 9,9 11,8 11,7 11,9", "10,8:next", "next~10,6:vertical 10,7:vertical", ""},
        RuleCase{"classic_empty_text_is_unset", [] { return QList<ModulePtr>{classic("M", 10, 5, "")}; },
                 "10,6 10,8 10,7 10,9 9,8 9,7 9,9 11,8 11,7 11,9", "10,8:next", "next~10,6:vertical 10,7:vertical", ""},
        RuleCase{"classic_missing_target", [] { return QList<ModulePtr>{classic("M", 10, 5, "Gone")}; }, "10,6", "", "",
                 ""},
        RuleCase{"classic_target_right_below",
                 [] {
                     // T is at row 7, so the one free cell between the two, (10, 6), is the whole
                     // path.
                     return QList<ModulePtr>{classic("M", 10, 5, "T"), terminal("T", 10, 7)};
                 },
                 "10,6", "", "", "next=10,6:vertical"},
        RuleCase{"classic_target_around_a_module",
                 [] {
                     // B takes (10, 8) and reserves (10, 9), so the route can return to column 10
                     // only at (10, 10), the entry cell just above T.
                     return QList<ModulePtr>{classic("M", 10, 5, "T"), terminal("B", 10, 8), terminal("T", 10, 11)};
                 },
                 "10,6", "", "",
                 // Around the left side of the module in the way.
                 "next=10,6:vertical 10,7:topLeft 9,7:bottomRight 9,8:vertical 9,9:vertical 9,10:topRight "
                 "10,10:bottomLeft"},
        RuleCase{"conditional_unset", [] { return QList<ModulePtr>{condition("C", 10, 5)}; },
                 "9,5 9,6 11,5 11,6 8,7 8,6 8,8 7,7 7,6 7,8 9,7 9,6 9,8 12,7 12,6 12,8 11,7 11,6 11,8 13,7 13,6 13,8",
                 "8,7:onTrue 12,7:onFalse",
                 "onTrue~9,6:topLeft 8,6:bottomRight | onFalse~11,6:topRight 12,6:bottomLeft", ""},
        RuleCase{"conditional_only_false_set",
                 [] {
                     // The outputs are independent: onTrue keeps its tile and stub while onFalse
                     // is routed to (12, 7), the cell above T.
                     return QList<ModulePtr>{condition("C", 10, 5, nullptr, "T"), terminal("T", 12, 8)};
                 },
                 "9,5 9,6 11,5 11,6 8,7 8,6 8,8 7,7 7,6 7,8 9,7 9,6 9,8", "8,7:onTrue",
                 "onTrue~9,6:topLeft 8,6:bottomRight", "onFalse=11,6:topRight 12,6:bottomLeft 12,7:vertical"},
        RuleCase{
            "conditional_both_set",
            [] {
                // With both outputs linked, only the cells beside the module and those just below
                // them stay reserved.
                return QList<ModulePtr>{condition("C", 10, 5, "A", "B"), terminal("A", 8, 8), terminal("B", 12, 8)};
            },
            "9,5 9,6 11,5 11,6", "", "",
            "onTrue=9,6:topLeft 8,6:bottomRight 8,7:vertical | onFalse=11,6:topRight 12,6:bottomLeft "
            "12,7:vertical"},
        RuleCase{"terminal", [] { return QList<ModulePtr>{terminal("T", 10, 5)}; }, "10,6", "", "", ""},
        RuleCase{"fallback", [] { return QList<ModulePtr>{unknown("U", 10, 5)}; }, "", "", "", ""}),
    ruleCaseName);

// A QRect built from two points includes both corners, so the crops are 5 by 7 and 9 by 6 cells. A
// change in the dump format breaks these two even when the layout rules still hold.
TEST(LayoutGoldenTest, ReservationDiagramsOfTheKinds)
{
    EXPECT_EQ(dump({classic("M", 10, 5)}, QRect(QPoint(8, 4), QPoint(12, 10))),
              fixture(QStringLiteral("classic_unset.txt")));
    EXPECT_EQ(dump({condition("C", 10, 5)}, QRect(QPoint(6, 4), QPoint(14, 9))),
              fixture(QStringLiteral("conditional_unset.txt")));
}

TEST(LayoutRulesTest, WalledInTargetIsDrawnAsADefaultPathAfterTheConsoleLines)
{
    ConsoleCapture console;
    // The target's entry cell (10, 9) is closed in by blocked cells.
    const QList<ModulePtr> modules{classic("M", 10, 2, "T"), terminal("T", 10, 10)};
    DialplanMatrix matrix;
    DialplanMatrixUtils::placeModules(matrix, modules);
    // With T itself below at (10, 10), these three close the last ways into (10, 9).
    for (DialplanCell c : {DialplanCell(9, 9), DialplanCell(11, 9), DialplanCell(10, 8)})
        matrix.cells.block(c);
    const auto paths = DialplanModuleLayout::generatePathsToNextModule(modules[0], matrix.cells, modules);
    ASSERT_EQ(paths.size(), 1);
    EXPECT_TRUE(paths[0].generateDefaultPath);
    // The default path ignores blocked cells: it runs straight down column 10 from row 3 to row 9,
    // through the blocked (10, 8).
    EXPECT_EQ(positionsText(paths[0]), QStringLiteral("10,3:vertical 10,4:vertical 10,5:vertical 10,6:vertical "
                                                      "10,7:vertical 10,8:vertical 10,9:vertical"));
    // The order matters: the search reports its failure first, then the module adds the line that
    // names its type and output.
    EXPECT_EQ(console.lines(), (QStringList{QStringLiteral("NO PATH FOUND"),
                                            QStringLiteral("grid_classic - Next : chemin introuvable. Tracé du chemin "
                                                           "par défaut")}));
}

// Unlike the classic kind, a conditional output that falls back to the default path leaves just
// the search's own line on the console. The path still carries its output's indicator.
TEST(LayoutRulesTest, ConditionalOutputsRetryWithoutAConsoleLineOfTheirOwn)
{
    ConsoleCapture console;
    const QList<ModulePtr> modules{condition("C", 10, 2, "T"), terminal("T", 8, 10)};
    DialplanMatrix matrix;
    DialplanMatrixUtils::placeModules(matrix, modules);
    // This is the entry cell above T at (8, 10); blocking it alone makes the target unreachable.
    matrix.cells.block({8, 9});
    const auto paths = DialplanModuleLayout::generatePathsToNextModule(modules[0], matrix.cells, modules);
    ASSERT_EQ(paths.size(), 1);
    EXPECT_TRUE(paths[0].generateDefaultPath);
    EXPECT_EQ(paths[0].startOutputIndicator, OutputIndicator::OnTrue());
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("NO PATH FOUND")});
}

// A missing bar is nullopt, not a width of 0. An indicator exists for the condition's two outputs,
// and asking for "next" yields none on either kind.
TEST(LayoutRulesTest, BarWidthsAndIndicatorsOfTheKinds)
{
    EXPECT_EQ(DialplanModuleLayout::getOutputBarWidth(*condition("C", 5, 5)), 2.5);
    EXPECT_EQ(DialplanModuleLayout::getOutputBarWidth(*classic("M", 5, 5)), std::nullopt);
    EXPECT_EQ(DialplanModuleLayout::getOutputBarWidth(*terminal("T", 5, 5)), std::nullopt);
    EXPECT_EQ(DialplanModuleLayout::getOutputBarWidth(*unknown("U", 5, 5)), std::nullopt);

    const auto onTrue =
        DialplanModuleLayout::getAdditionalOutputIndicator(*condition("C", 5, 5), QStringLiteral("onTrue"));
    ASSERT_TRUE(onTrue);
    EXPECT_EQ(onTrue->size, 40);
    EXPECT_EQ(onTrue->childSize, 32);
    EXPECT_EQ(onTrue->borderWidth, 0);
    EXPECT_EQ(onTrue->inset, 8);
    EXPECT_EQ(onTrue->cornerRadius, 10);
    EXPECT_EQ(onTrue->fillColor, 0xC800CEC9u);
    EXPECT_EQ(
        DialplanModuleLayout::getAdditionalOutputIndicator(*condition("C", 5, 5), QStringLiteral("onFalse"))->fillColor,
        0xC8E17055u);
    EXPECT_FALSE(DialplanModuleLayout::getAdditionalOutputIndicator(*condition("C", 5, 5), QStringLiteral("next")));
    EXPECT_FALSE(DialplanModuleLayout::getAdditionalOutputIndicator(*classic("M", 5, 5), QStringLiteral("next")));
}

TEST(PlaceModulesTest, BlocksCellsInsideTheGridOnly)
{
    // The position 5.9 falls in column 5, so fractions are cut off and not rounded. The classic
    // tile would be at row 102 and the cell below at row 100, both past the last row, 99.
    DialplanMatrix matrix;
    // A classic module on the last row: its cell below and its tile fall outside.
    DialplanMatrixUtils::placeModules(matrix, {classic("M", 5.9, 99), unknown("U", 30, 30), terminal("T", 40, 40)});
    EXPECT_EQ(matrix.toString(4, 97, 6, 99), QStringLiteral("\n[ 0 0 0 ]\n[ 0 0 0 ]\n[ 0 X 0 ]\n"));
    // The fallback blocks its cell and the one below; the terminal kind its reserved cell below.
    EXPECT_EQ(matrix.toString(30, 29, 30, 32), QStringLiteral("\n[ 0 ]\n[ X ]\n[ X ]\n[ 0 ]\n"));
    EXPECT_EQ(matrix.toString(40, 40, 40, 42), QStringLiteral("\n[ X ]\n[ X ]\n[ 0 ]\n"));

    // A fresh placement forgets the previous one.
    DialplanMatrixUtils::placeModules(matrix, {});
    EXPECT_EQ(matrix.cells, DialplanCells());
}

TEST(PlaceModulesTest, TextFormOfTheWholeGrid)
{
    // The text opens with a line break and ends each row with one: 101 breaks make 100 rows, and
    // 12000 zeros over 100 rows make 120 columns.
    const QString text = DialplanMatrix::Default().toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n[ 0 0 ")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 101);
    EXPECT_EQ(text.count(QLatin1Char('0')), 12000);
}

// Cells are listed once, in order of first appearance, and negative ones are kept. S at (1, 0)
// therefore adds only column 2, as T's neighbourhood already covers the rest. Leaving S out still
// leaves (1, 0) unavailable, being next to T.
TEST(UnavailablePositionsTest, ModulesNeighboursAndReservedCellsWithoutTheDraggedOne)
{
    const QList<ModulePtr> modules{terminal("T", 0, 0), terminal("S", 1, 0)};
    EXPECT_EQ(cellsText(DialplanMatrixUtils::getUnavailablePositions(modules)),
              QStringLiteral("0,0 0,-1 0,1 -1,0 -1,-1 -1,1 1,0 1,-1 1,1 2,0 2,-1 2,1"));
    EXPECT_EQ(cellsText(DialplanMatrixUtils::getUnavailablePositions(modules, modules[1].get())),
              QStringLiteral("0,0 0,-1 0,1 -1,0 -1,-1 -1,1 1,0 1,-1 1,1"));
    // (2, 1) is taken by S alone: it stays unavailable when T is the one left out and becomes free
    // when S is.
    EXPECT_TRUE(DialplanMatrixUtils::isUnavailablePosition(modules, modules[0].get(), {2, 1}));
    EXPECT_FALSE(DialplanMatrixUtils::isUnavailablePosition(modules, modules[1].get(), {2, 1}));
    EXPECT_EQ(DialplanMatrixUtils::getAdjacentPositions({0, 0}).size(), 8);
}

// The paths follow the module list, and within a module the stubs come before the routed paths.
// That is why C.onFalse, which is unlinked and has no next module, precedes C.onTrue.
TEST(GeneratePathsTest, StubsThenRoutedPathsPerModuleInListOrder)
{
    const QList<ModulePtr> modules{start("S", 10, 1, "C"), condition("C", 10, 4, "T"), terminal("T", 8, 7)};
    DialplanMatrix matrix;
    DialplanMatrixUtils::placeModules(matrix, modules);
    // Kept to show that generating paths adds to matrix.paths without blocking any cell, so one
    // path does not obstruct the next.
    const DialplanCells before = matrix.cells;
    DialplanMatrixUtils::generatePaths(matrix, modules);
    QStringList keys;
    for (const DialplanPath& p : matrix.paths)
        keys << p.module->name + QLatin1Char('.') + p.outputKey +
                    (p.nextModule ? QStringLiteral(">") + p.nextModule->name : QString());
    EXPECT_EQ(keys,
              (QStringList{QStringLiteral("S.next>C"), QStringLiteral("C.onFalse"), QStringLiteral("C.onTrue>T")}));
    EXPECT_EQ(matrix.cells, before);
}

} // namespace
