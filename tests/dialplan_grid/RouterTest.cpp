/*
 * Checks the routes that DialplanMatrixUtils::generatePath lays between two cells, both as a
 * search that avoids blocked cells and as a default path that ignores them. A table fixes exact
 * routes, including the choice between equally short ones, while random grids are checked against
 * an independent breadth-first search. Default paths are compared with searches on an open grid
 * and tried beyond its edge. The remaining tests cover the data a path carries and the text form
 * of a direction.
 */
#include "GridTestSupport.h"
#include "support/ConsoleCapture.h"
#include "utils/dialplan/DialplanMatrixUtils.h"

#include <gtest/gtest.h>

#include <QQueue>

#include <random>

using namespace halix;
using halix::test::ConsoleCapture;
using halix::test::drawnCells;
using halix::test::positionsText;

namespace {

// An empty grid means that nothing is blocked. The expected text lists each cell with its shape,
// start and goal included.
struct RouteCase
{
    const char* name;
    std::vector<std::string> grid; // '#' blocked, from (0, 0)
    DialplanCell start;
    DialplanCell goal;
    bool generateDefaultPath;
    const char* expected; // positions, or nullptr for no path
};

class RouterGoldenTest : public ::testing::TestWithParam<RouteCase>
{
};

TEST_P(RouterGoldenTest, RoutesTheExpectedCells)
{
    const RouteCase& c = GetParam();
    // Must exist before the call, so that it catches what the router prints.
    ConsoleCapture console;
    const auto path = DialplanMatrixUtils::generatePath(drawnCells(c.grid), c.start, c.goal, nullptr,
                                                        QStringLiteral("next"), nullptr, c.generateDefaultPath);
    if (!c.expected) {
        EXPECT_FALSE(path.has_value());
        // A failed search prints exactly this one line; a successful one prints nothing, as
        // checked below.
        EXPECT_EQ(console.lines(), QStringList{QStringLiteral("NO PATH FOUND")});
        return;
    }
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(positionsText(*path), QString::fromLatin1(c.expected));
    EXPECT_EQ(path->generateDefaultPath, c.generateDefaultPath);
    EXPECT_TRUE(console.lines().isEmpty());
    // Exactly one position is marked as first, which the link code relies on to show the output
    // indicator.
    for (qsizetype i = 0; i < path->positions.size(); ++i)
        EXPECT_EQ(path->positions[i].isFirst, i == 0);
}

// A shape names the two sides a piece joins. A path enters its start from above and leaves its
// goal downwards, so a start that turns right is topRight, and a goal reached from the right is
// bottomRight. In u_trap the way round the right wall also takes 11 steps, so the expected text
// pins the choice of the left one. The two cases with a goal in row -1 differ only in the mode:
// the search finds nothing, the default path gets there.
INSTANTIATE_TEST_SUITE_P(
    Router, RouterGoldenTest,
    ::testing::Values(
        // Among nodes of equal f the right-hand neighbour comes first.
        RouteCase{"default_down_right",
                  {},
                  {10, 5},
                  {13, 8},
                  true,
                  "10,5:topRight 11,5:horizontal 12,5:horizontal 13,5:bottomLeft 13,6:vertical 13,7:vertical "
                  "13,8:vertical"},
        RouteCase{"default_up_right",
                  {},
                  {10, 5},
                  {14, 3},
                  true,
                  "10,5:topRight 11,5:horizontal 12,5:horizontal 13,5:horizontal 14,5:topLeft 14,4:vertical "
                  "14,3:vertical"},
        RouteCase{"start_is_goal", {}, {4, 4}, {4, 4}, false, "4,4:vertical"},
        RouteCase{"straight_down",
                  {},
                  {10, 5},
                  {10, 9},
                  false,
                  "10,5:vertical 10,6:vertical 10,7:vertical 10,8:vertical 10,9:vertical"},
        RouteCase{"blocked_goal", {"....", "....", "..#."}, {2, 0}, {2, 2}, false, nullptr},
        RouteCase{
            "blocked_start_is_still_expanded", {"..#..", "....."}, {2, 0}, {2, 1}, false, "2,0:vertical 2,1:vertical"},
        RouteCase{"blocked_start_walled_in", {".#.", "#X#", ".#."}, {1, 1}, {1, 3}, false, nullptr},
        RouteCase{"goal_in_row_minus_one", {}, {3, 1}, {3, -1}, false, nullptr},
        RouteCase{
            "goal_in_row_minus_one_default", {}, {3, 1}, {3, -1}, true, "3,1:vertical 3,0:vertical 3,-1:vertical"},
        RouteCase{"default_through_blocked_cells",
                  {"", "", "#####"},
                  {2, 1},
                  {2, 4},
                  true,
                  "2,1:vertical 2,2:vertical 2,3:vertical 2,4:vertical"},
        RouteCase{"wall_with_a_gap",
                  {".....", ".....", "####.", ".....", "....."},
                  {1, 1},
                  {1, 3},
                  false,
                  "1,1:topRight 2,1:horizontal 3,1:horizontal 4,1:bottomLeft 4,2:vertical 4,3:topLeft "
                  "3,3:horizontal 2,3:horizontal 1,3:bottomRight"},
        RouteCase{"u_trap",
                  {".......", ".#...#.", ".#...#.", ".#####.", "......."},
                  {3, 1},
                  {3, 4},
                  false,
                  // Out over the top (the start leaves upwards), around the left wall.
                  "3,1:vertical 3,0:bottomLeft 2,0:horizontal 1,0:horizontal 0,0:bottomRight 0,1:vertical "
                  "0,2:vertical 0,3:vertical 0,4:topRight 1,4:horizontal 2,4:horizontal 3,4:bottomLeft"},
        RouteCase{
            "left_grid_edge", {"#.", "#.", "#."}, {1, 0}, {1, 2}, false, "1,0:vertical 1,1:vertical 1,2:vertical"}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// Shortest distance by breadth-first search, or -1.
int shortestDistance(const DialplanCells& cells, DialplanCell start, DialplanCell goal)
{
    // Serves both as the distance table and as the visited mark: -1 means not reached yet. The
    // start must lie inside the grid, as its index is used unchecked; whether it is blocked is not
    // looked at.
    std::vector<int> dist(DialplanCells::kColumns * DialplanCells::kRows, -1);
    QQueue<DialplanCell> queue;
    dist[DialplanCells::index(start.x(), start.y())] = 0;
    queue.enqueue(start);
    while (!queue.isEmpty()) {
        const DialplanCell c = queue.dequeue();
        // The queue hands out cells in order of distance, so the goal's value is already the
        // shortest when it is taken out. If start and goal are the same cell, the result is 0.
        if (c == goal)
            return dist[DialplanCells::index(c.x(), c.y())];
        for (const DialplanCell n : {DialplanCell(c.x(), c.y() + 1), DialplanCell(c.x(), c.y() - 1),
                                     DialplanCell(c.x() + 1, c.y()), DialplanCell(c.x() - 1, c.y())}) {
            // The inside test has to come first, because the later tests use the cell to look into
            // the grid and the vector.
            if (!DialplanCells::isInside(n) || cells.isBlocked(n) || dist[DialplanCells::index(n.x(), n.y())] >= 0)
                continue;
            // Marked when queued, not when taken out, so that no cell enters the queue twice.
            dist[DialplanCells::index(n.x(), n.y())] = dist[DialplanCells::index(c.x(), c.y())] + 1;
            queue.enqueue(n);
        }
    }
    return -1;
}

TEST(RouterPropertyTest, PathsOnRandomGridsAreShortestConnectedAndFree)
{
    // Takes in the lines printed in rounds without a route; they are not checked here.
    ConsoleCapture console;
    // The fixed seed makes a failing round repeatable with the same build. The standard leaves the
    // algorithm of the distributions open, so another library may draw other grids; the checks on
    // each path hold for any grid.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> column(0, 29), row(0, 19), percent(0, 99);
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        DialplanCells cells;
        // Runs from 10 to 44 percent blocked cells and starts again every 35 rounds, so sparse
        // grids and nearly closed ones both occur.
        const int density = 10 + round % 35;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                if (percent(random) < density)
                    cells.block({x, y});
            }
        }
        const DialplanCell start(column(random), row(random));
        const DialplanCell goal(column(random), row(random));
        // The start cell may be blocked: the search still leaves it.
        const auto path =
            DialplanMatrixUtils::generatePath(cells, start, goal, nullptr, QStringLiteral("next"), nullptr, false);
        // A copy of the grid with only the start left open, so that the reference search works
        // under the same rule as the router.
        DialplanCells withStartOpen;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                if (cells.isBlocked(x, y) && DialplanCell(x, y) != start)
                    withStartOpen.block({x, y});
            }
        }
        // A blocked goal cannot be reached, except when it is the start itself: then the distance
        // is 0 and a path of one cell is expected.
        const bool goalBlocked = cells.isBlocked(goal) && goal != start;
        const int distance = goalBlocked ? -1 : shortestDistance(withStartOpen, start, goal);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        // Checks both ways: a route must be found when one exists, and none may be reported when
        // the reference finds none.
        ASSERT_EQ(path.has_value(), distance >= 0);
        if (!path)
            continue;
        ++found;
        // Positions include both ends, so 5 steps give 6 positions. With the equal length, the
        // connection check below proves the path is a shortest one.
        ASSERT_EQ(path->positions.size(), distance + 1);
        EXPECT_EQ(path->positions.front().point, start);
        EXPECT_EQ(path->positions.back().point, goal);
        for (qsizetype i = 0; i < path->positions.size(); ++i) {
            const DialplanCell c = path->positions[i].point;
            if (i > 0) {
                EXPECT_FALSE(cells.isBlocked(c));
            }
            // The ends have no neighbour on one side, so the cell above the start and the cell
            // below the goal stand in. For a path of one cell at 4,4 these are 4,3 and 4,5, which
            // gives a vertical piece.
            const DialplanCell previous = i == 0 ? DialplanCell(c.x(), c.y() - 1) : path->positions[i - 1].point;
            const DialplanCell next =
                i + 1 == path->positions.size() ? DialplanCell(c.x(), c.y() + 1) : path->positions[i + 1].point;
            EXPECT_EQ((c - previous).manhattanLength(), 1);
            // Works out the shape again from the neighbouring cells, so a turn recorded with the
            // wrong corner fails even if the cells are right.
            EXPECT_EQ(path->positions[i].direction,
                      DialplanPathPosition::FromPoints(previous, c, next, false).direction);
        }
    }
    // Keeps the test from passing on unreachable rounds alone: at least 101 of the 300 must yield
    // a path.
    EXPECT_GT(found, 100);
}

TEST(RouterTest, DefaultPathsTakeTheRouteOfASearchOnAnOpenGrid)
{
    // On a grid with no blocked cell, a normal search between two cells inside it meets
    // nothing that a default path ignores, so both give the same route.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> column(0, DialplanCells::kColumns - 1), row(0, DialplanCells::kRows - 1);
    const DialplanCells open;
    for (int round = 0; round < 400; ++round) {
        const DialplanCell start(column(random), row(random));
        // A quarter of the rounds share a column and a quarter share a row, as straight lines
        // would rarely come up by chance. The other half is unrestricted.
        const DialplanCell goal = round % 4 == 0   ? DialplanCell(start.x(), row(random))
                                  : round % 4 == 1 ? DialplanCell(column(random), start.y())
                                                   : DialplanCell(column(random), row(random));
        const auto searched =
            DialplanMatrixUtils::generatePath(open, start, goal, nullptr, QStringLiteral("next"), nullptr, false);
        const auto fallback =
            DialplanMatrixUtils::generatePath(open, start, goal, nullptr, QStringLiteral("next"), nullptr, true);
        // Has to stop the test on failure, since both paths are dereferenced next.
        ASSERT_TRUE(searched && fallback);
        ASSERT_EQ(positionsText(*fallback), positionsText(*searched)) << "round " << round;
    }
}

TEST(RouterTest, DefaultPathsFarOutsideTheGridReachTheirGoal)
{
    const auto path = DialplanMatrixUtils::generatePath(DialplanCells(), {160, 1}, {60, -1}, nullptr,
                                                        QStringLiteral("next"), nullptr, true);
    ASSERT_TRUE(path.has_value());
    // 100 columns to the left, 2 rows up from 1 to -1, and the start cell itself: 103 positions,
    // so the route has no detour.
    EXPECT_EQ(path->positions.size(), 100 + 2 + 1);
    EXPECT_EQ(path->positions.back().point, DialplanCell(60, -1));
}

TEST(RouterTest, PathsCarryTheirSourceKeyTargetAndIndicator)
{
    // Both paths run over the same two cells, so their differing keys cannot come from the route.
    // The second call leaves out the indicator, which must then be unset.
    auto a = DialplanMatrixUtils::generatePath(DialplanCells(), {1, 1}, {1, 2}, nullptr, QStringLiteral("onTrue"),
                                               nullptr, false, OutputIndicator::OnTrue());
    auto b = DialplanMatrixUtils::generatePath(DialplanCells(), {1, 1}, {1, 2}, nullptr, QStringLiteral("next"),
                                               nullptr, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->keyText(), b->keyText());
    EXPECT_EQ(a->outputKey, QStringLiteral("onTrue"));
    EXPECT_EQ(a->startOutputIndicator, OutputIndicator::OnTrue());
    EXPECT_FALSE(b->startOutputIndicator.has_value());
}

TEST(DirectionTest, TextFormNamesTheValue)
{
    // This form carries the type name as a prefix, unlike the bare names in the expected routes
    // above.
    EXPECT_EQ(toString(DialplanPathDirection::bottomRight), QStringLiteral("DialplanPathDirection.bottomRight"));
}

} // namespace
