// Paths routed on cells that clip them to the grid: the cells and links inside the grid are
// those that the whole routes give, however far outside the grid the routes run.

#include "GridTestSupport.h"
#include "GridTestTypes.h"
#include "support/ConsoleCapture.h"
#include "utils/dialplan/DialplanPathTileUtils.h"
#include "utils/dialplan/DialplanUtils.h"

#include <gtest/gtest.h>

#include <QHash>

#include <functional>
#include <random>

using namespace halix;
using namespace halix::test;

namespace {

struct GridLinks
{
    // Per cell inside the grid, in map order: "x,y: " and its links.
    QStringList cells;
    // Positions outside the grid left in the paths.
    int outsidePositions = 0;
    qsizetype paths = 0;
};

// Places, routes, links and aligns as the editor does, then describes the cells inside the
// grid. Paths are named by their index in the grid's paths, links by everything but their key.
GridLinks gridLinks(const QList<ModulePtr>& modules, bool clip)
{
    ConsoleCapture quiet;
    DialplanMatrix matrix;
    matrix.cells.setClipsPathsToGrid(clip);
    DialplanMatrixUtils::placeModules(matrix, modules);
    DialplanMatrixUtils::generatePaths(matrix, modules);
    QHash<QString, int> index;
    GridLinks out;
    out.paths = matrix.paths.size();
    for (int i = 0; i < matrix.paths.size(); ++i) {
        index.insert(matrix.paths[i].keyText(), i);
        for (const DialplanPathPosition& p : matrix.paths[i].positions)
            out.outsidePositions += DialplanCells::isInside(p.point) ? 0 : 1;
    }
    DialplanCellLinks links =
        DialplanPathTileUtils::createPathLinks(DialplanPathTileUtils::mapCellsToPaths(matrix.paths));
    DialplanPathTileUtils::correctLinksAlignment(matrix.paths, links);
    for (const auto& [cell, list] : links.entries()) {
        if (!DialplanCells::isInside(cell))
            continue;
        QStringList parts;
        for (const DialplanLink& l : list) {
            parts << QStringLiteral("#%1 %2 %3,%4 %5 %6.%7>%8%9")
                         .arg(index.value(l.pathKey, -1))
                         .arg(QLatin1String(directionName(l.direction)))
                         .arg(l.x)
                         .arg(l.y)
                         .arg(l.color, 8, 16)
                         .arg(l.moduleName, l.outputKey, l.nextModuleName.value_or(QStringLiteral("-")),
                              l.startOutputIndicator ? QStringLiteral(" first") : QString());
        }
        out.cells << QStringLiteral("%1,%2: ").arg(cell.x()).arg(cell.y()) + parts.join(QStringLiteral(" | "));
    }
    return out;
}

void expectSameInsideTheGrid(const QList<ModulePtr>& modules)
{
    const GridLinks whole = gridLinks(modules, false);
    const GridLinks clipped = gridLinks(modules, true);
    EXPECT_EQ(clipped.outsidePositions, 0);
    EXPECT_EQ(clipped.paths, whole.paths);
    ASSERT_EQ(clipped.cells.size(), whole.cells.size());
    for (qsizetype i = 0; i < whole.cells.size(); ++i)
        EXPECT_EQ(clipped.cells[i], whole.cells[i]);
}

struct ClipCase
{
    const char* name;
    std::function<QList<ModulePtr>()> modules;
};

class ClippedLinksTest : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(ClippedLinksTest, CellsInsideTheGridAreThoseOfTheWholeRoutes)
{
    const QList<ModulePtr> modules = GetParam().modules();
    // Each case has routes that leave the grid.
    ASSERT_GT(gridLinks(modules, false).outsidePositions, 0);
    expectSameInsideTheGrid(modules);
}

// A chain with a condition every tenth module whose second output skips one module, laid out
// afresh: widths double at each condition, so the lower modules land far outside the grid.
QList<ModulePtr> laidOutChain(int count)
{
    auto name = [](int i) { return "M" + QByteArray::number(i); };
    QList<ModulePtr> modules{start("M0", 160, 1, "M1")};
    for (int i = 1; i < count; ++i) {
        if (i == count - 1)
            modules.append(terminal(name(i).constData(), 0, 0));
        else if (i % 10 == 5)
            modules.append(condition(name(i).constData(), 0, 0, name(i + 1).constData(), name(i + 2).constData()));
        else
            modules.append(classic(name(i).constData(), 0, 0, name(i + 1).constData()));
    }
    Dialplan d;
    d.modules = modules;
    DialplanUtils::updateToNewVersion(d);
    return d.modules;
}

INSTANTIATE_TEST_SUITE_P(
    Routes, ClippedLinksTest,
    ::testing::Values(
        // Two runs end in one corner far to the right that a third route crosses.
        ClipCase{"goal_far_right",
                 [] {
                     return QList<ModulePtr>{classic("A", 117, 10, "T"), classic("B", 110, 10, "T"),
                                             classic("C", 300, 10, "U"), terminal("T", 200, 12),
                                             terminal("U", 100, 20)};
                 }},
        ClipCase{"corner_far_left_shared",
                 [] {
                     return QList<ModulePtr>{classic("A", 5, 10, "T"), classic("B", 8, 10, "U"),
                                             terminal("T", -4000, 30), terminal("U", -4000, 50)};
                 }},
        ClipCase{
            "goal_far_above_shared",
            [] {
                return QList<ModulePtr>{classic("A", 60, 10, "T"), classic("B", 62, 10, "T"), terminal("T", 60, -3000)};
            }},
        ClipCase{"goal_far_below",
                 [] {
                     return QList<ModulePtr>{condition("C", 40, 90, "T", "U"), terminal("T", 20, 5000),
                                             terminal("U", 45, 4000)};
                 }},
        ClipCase{"sources_outside_entering",
                 [] {
                     return QList<ModulePtr>{classic("A", -300, 20, "T"), classic("B", 500, 500, "U"),
                                             terminal("T", 60, 40), terminal("U", 30, 30)};
                 }},
        ClipCase{"both_ends_outside_crossing",
                 [] {
                     return QList<ModulePtr>{classic("A", -200, 50, "T"), classic("B", 40, -20, "U"),
                                             terminal("T", 300, 80), terminal("U", 50, 200)};
                 }},
        // A normal search may leave a start just outside the grid.
        ClipCase{"start_next_to_the_grid",
                 [] {
                     return QList<ModulePtr>{classic("A", -1, 10, "T"), terminal("T", 5, 20), classic("B", 119, 30),
                                             condition("C", 119, 60)};
                 }},
        ClipCase{"tiles_outside",
                 [] {
                     return QList<ModulePtr>{condition("C", 130, 50), classic("D", 60, 98), condition("E", 1, 40)};
                 }},
        ClipCase{"laid_out_chain", [] { return laidOutChain(120); }}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(ClippedLinksTest, RunsLeavingTheGridLineUpWithTheirCornerOutsideIt)
{
    // A and B run right along row 11 to their goal (200, 11), where C's route crosses them:
    // there A and B turn at y 30 and 42, so their pieces inside the grid move to meet that.
    // C turns down at (100, 11), at y 28.
    const QList<ModulePtr> modules{classic("A", 117, 10, "T"), classic("B", 110, 10, "T"), classic("C", 300, 10, "U"),
                                   terminal("T", 200, 12), terminal("U", 100, 20)};
    const GridLinks links = gridLinks(modules, true);
    auto cell = [&](const char* prefix) {
        for (const QString& c : links.cells)
            if (c.startsWith(QLatin1String(prefix)))
                return c;
        return QString();
    };
    const QString grey = QStringLiteral("ffb2c0c3");
    EXPECT_EQ(cell("118,11:"),
              QStringLiteral("118,11: #0 horizontal 0,30 %1 A.next>T | #1 horizontal 0,42 %1 B.next>T | "
                             "#2 horizontal 0,28 %1 C.next>U")
                  .arg(grey));
    EXPECT_EQ(cell("117,11:"), QStringLiteral("117,11: #0 topRight 28,-26 %1 A.next>T | #1 horizontal 0,42 %1 "
                                              "B.next>T | #2 horizontal 0,28 %1 C.next>U")
                                   .arg(grey));
    EXPECT_EQ(cell("110,11:"), QStringLiteral("110,11: #1 topRight 28,-14 %1 B.next>T | #2 horizontal 0,28 %1 "
                                              "C.next>U")
                                   .arg(grey));
    EXPECT_EQ(cell("200,11:"), QString());
}

TEST(ClippedLinksTest, RandomDialplansAroundTheGridMatchTheWholeRoutes)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> column(-60, 180), row(-40, 140), kind(0, 9);
    for (int round = 0; round < 150; ++round) {
        const int count = 4 + round % 9;
        auto name = [](int i) { return "M" + QByteArray::number(i); };
        std::uniform_int_distribution<int> target(0, count); // count: no link
        auto linkTo = [&] {
            const int t = target(random);
            return t == count ? QByteArray() : name(t);
        };
        QList<ModulePtr> modules;
        for (int i = 0; i < count; ++i) {
            const QByteArray a = linkTo();
            const QByteArray b = linkTo();
            const int k = kind(random);
            const double x = column(random);
            const double y = row(random);
            const char* first = a.isEmpty() ? nullptr : a.constData();
            const char* second = b.isEmpty() ? nullptr : b.constData();
            if (k < 5)
                modules.append(classic(name(i).constData(), x, y, first));
            else if (k < 9)
                modules.append(condition(name(i).constData(), x, y, first, second));
            else
                modules.append(terminal(name(i).constData(), x, y));
        }
        SCOPED_TRACE(::testing::Message() << "round " << round);
        expectSameInsideTheGrid(modules);
        if (HasFailure())
            break;
    }
}

} // namespace
