/*
 * Checks how paths that cross the same cells are turned into drawable links with their own
 * offsets. Paths are built by hand, mapCellsToPaths groups them by cell, createPathLinks spreads
 * the pieces inside each cell, and correctLinksAlignment then shifts pieces so that a path runs on
 * without a jog. The cell tests call createDialplanLinks directly on one cell, while the alignment
 * tests run the steps in that order. Most results are compared as text holding direction and
 * offsets.
 */
#include "GridTestSupport.h"
#include "GridTestTypes.h"
#include "utils/dialplan/DialplanPathTileUtils.h"

#include <gtest/gtest.h>

using namespace halix;
using namespace halix::test;
using D = DialplanPathDirection;

namespace {

const DialplanCell kCell(5, 5);

// A path whose only position is `kCell`, with the given shape there.
DialplanPath pathThrough(D direction, bool isDefault = false, bool isFirst = false)
{
    // The module and output are the same for every path made here, so tests that look at names or
    // targets overwrite them afterwards.
    DialplanPath p;
    p.key = DialplanPath::freshKey();
    p.module = classic("M", 1, 1);
    p.outputKey = QStringLiteral("next");
    p.positions = {{kCell, isFirst, direction}};
    p.generateDefaultPath = isDefault;
    return p;
}

// "direction x,y" per link, in order.
QString linksText(const QList<DialplanLink>& links)
{
    QStringList parts;
    for (const DialplanLink& l : links)
        parts << QStringLiteral("%1 %2,%3").arg(QLatin1String(directionName(l.direction))).arg(l.x).arg(l.y);
    // Keeps the order of the links, so a comparison checks order, shape and offset at once. No
    // links give an empty string.
    return parts.join(QStringLiteral(" | "));
}

struct CellCase
{
    const char* name;
    std::vector<D> paths; // shapes of the paths crossing the cell, in path order
    const char* links;
};

class LinkCellTest : public ::testing::TestWithParam<CellCase>
{
};

// Builds one path per shape, all in the same cell, and compares the resulting links in order with
// the text of the case.
TEST_P(LinkCellTest, SpreadsThePiecesOfOneCell)
{
    QList<DialplanPath> paths;
    for (D d : GetParam().paths)
        paths.append(pathThrough(d));
    // Pointers are taken only once `paths` is complete, because an append may move the elements
    // and leave earlier pointers dangling.
    QList<const DialplanPath*> pointers;
    for (const DialplanPath& p : paths)
        pointers.append(&p);
    EXPECT_EQ(linksText(DialplanPathTileUtils::createDialplanLinks(kCell, pointers)),
              QString::fromLatin1(GetParam().links));
}

// A single piece sits at 28; two pieces sit 12 apart around it, at 22 and 34. Straight pieces have
// 0 on the axis they run along. Left corners have a negative x and top corners a negative y, so
// the second of two topLeft pieces is at -34,-34. The case names become part of the test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cells, LinkCellTest,
    ::testing::Values(CellCase{"one_vertical", {D::vertical}, "vertical 28,0"},
                      CellCase{"one_horizontal", {D::horizontal}, "horizontal 0,28"},
                      CellCase{"one_top_left", {D::topLeft}, "topLeft -28,-28"},
                      CellCase{"one_bottom_right", {D::bottomRight}, "bottomRight 28,28"},
                      CellCase{"two_horizontal", {D::horizontal, D::horizontal}, "horizontal 0,22 | horizontal 0,34"},
                      CellCase{"two_top_left", {D::topLeft, D::topLeft}, "topLeft -22,-22 | topLeft -34,-34"},
                      // Corners come first, whatever the order of the paths.
                      CellCase{"two_vertical_one_top_right",
                               {D::vertical, D::topRight, D::vertical},
                               "topRight 40,-28 | vertical 18,0 | vertical 30,0"},
                      // Only the top-left corner counts the opposite sides.
                      CellCase{"vertical_with_left_corners",
                               {D::bottomLeft, D::vertical, D::topLeft},
                               "topLeft -36,-36 | bottomLeft -40,36 | vertical 32,0"},
                      CellCase{"bottom_corners_with_a_horizontal",
                               {D::horizontal, D::bottomRight, D::bottomLeft},
                               "bottomLeft -36,36 | bottomRight 36,36 | horizontal 0,24"}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST(LinkCellTest, TransformsGiveTheSegmentsOfEachShape)
{
    QList<DialplanPath> paths{pathThrough(D::topLeft), pathThrough(D::topLeft)};
    const auto links = DialplanPathTileUtils::createDialplanLinks(kCell, {&paths[0], &paths[1]});
    ASSERT_EQ(links.size(), 2);
    // The segment lies at 56 plus the negative offset: x is -22 for the first corner, giving 34,
    // and -34 for the second, giving 22.
    EXPECT_EQ(links[0].xTransform(links[0].x), 34);
    EXPECT_EQ(links[1].xTransform(links[1].x), 22);

    QList<DialplanPath> mixed{pathThrough(D::vertical), pathThrough(D::topLeft), pathThrough(D::bottomLeft)};
    const auto l = DialplanPathTileUtils::createDialplanLinks(kCell, {&mixed[0], &mixed[1], &mixed[2]});
    // Links are in corner-first order, not path order: the vertical path was passed first but is
    // l[2]. The corners have x -36 and -40, so 56 - 36 = 20 and 56 - 40 = 16.
    EXPECT_EQ(l[0].xTransform(l[0].x), 20); // topLeft
    EXPECT_EQ(l[1].xTransform(l[1].x), 16); // bottomLeft
    EXPECT_EQ(l[2].yTransform(l[2].y), 0);  // a vertical piece has no horizontal segment
}

TEST(LinkCellTest, ColourIndicatorAndNamesComeFromThePath)
{
    DialplanPath routed = pathThrough(D::vertical, false, true);
    routed.module = condition("C", 1, 1);
    routed.outputKey = QStringLiteral("onTrue");
    routed.startOutputIndicator = OutputIndicator::OnTrue();
    routed.nextModule = terminal("T", 1, 5);
    // The stub has an indicator but its position is not marked as first, and it has no next
    // module, so both must be absent from its link.
    DialplanPath stub = pathThrough(D::vertical, true, false);
    stub.startOutputIndicator = OutputIndicator::OnFalse();

    const auto links = DialplanPathTileUtils::createDialplanLinks(kCell, {&routed, &stub});
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].color, 0xC86C5CE7u);
    EXPECT_EQ(links[0].pathKey, routed.keyText());
    EXPECT_EQ(links[0].moduleName, QStringLiteral("C"));
    EXPECT_EQ(links[0].outputKey, QStringLiteral("onTrue"));
    EXPECT_EQ(links[0].nextModuleName, QStringLiteral("T"));
    EXPECT_EQ(links[0].startOutputIndicator, OutputIndicator::OnTrue());
    // A default path is grey; the indicator only shows in the path's first cell.
    EXPECT_EQ(links[1].color, 0xFFB2C0C3u);
    EXPECT_FALSE(links[1].startOutputIndicator);
    EXPECT_FALSE(links[1].nextModuleName);
    EXPECT_NE(links[0].key, links[1].key);
}

// Positions must be in travel order with the goal cell last, since the alignment works back from
// there. The caller marks the first one itself.
DialplanPath pathAlong(std::initializer_list<DialplanPathPosition> positions)
{
    DialplanPath p;
    p.key = DialplanPath::freshKey();
    p.module = classic("M", 1, 1);
    p.outputKey = QStringLiteral("next");
    p.positions = positions;
    return p;
}

TEST(AlignmentTest, EarlierPiecesFollowTheGoalCell)
{
    // A runs down (5,4) -> (5,5); B also crosses (5,5), so A's piece there is pushed left.
    const QList<DialplanPath> paths{pathAlong({{{5, 4}, true, D::vertical}, {{5, 5}, false, D::vertical}}),
                                    pathAlong({{{5, 5}, true, D::vertical}})};
    // The cell map holds pointers into `paths`, so the list must outlive the map and stay
    // unchanged while it is in use.
    DialplanCellLinks links = DialplanPathTileUtils::createPathLinks(DialplanPathTileUtils::mapCellsToPaths(paths));
    ASSERT_EQ(links.find({5, 4})->front().x, 28);
    // Both keys are read before the correction, which changes `links` in place.
    const quint64 before = links.find({5, 4})->front().key;
    const quint64 goalKey = links.find({5, 5})->front().key;

    DialplanPathTileUtils::correctLinksAlignment(paths, links);
    // A is alone in (5,4), so it starts at 28, but it shares (5,5) with B and gets 22 there. The
    // goal cell wins, so the earlier piece moves from 28 to 22. The moved link gets a new key,
    // while the goal link keeps its own.
    EXPECT_EQ(linksText(*links.find({5, 4})), QStringLiteral("vertical 22,0"));
    EXPECT_NE(links.find({5, 4})->front().key, before);
    EXPECT_EQ(linksText(*links.find({5, 5})), QStringLiteral("vertical 22,0 | vertical 34,0"));
    EXPECT_EQ(links.find({5, 5})->front().key, goalKey);
}

TEST(AlignmentTest, CornersLineUpAlongARow)
{
    // A turns at (4,5) into a row it shares with B's horizontal piece at (5,5).
    const QList<DialplanPath> paths{
        pathAlong({{{4, 5}, true, D::topRight}, {{5, 5}, false, D::horizontal}, {{6, 5}, false, D::bottomLeft}}),
        pathAlong({{{5, 5}, true, D::horizontal}})};
    DialplanCellLinks links = DialplanPathTileUtils::createPathLinks(DialplanPathTileUtils::mapCellsToPaths(paths));
    DialplanPathTileUtils::correctLinksAlignment(paths, links);
    // The goal corner stays at y 28; the shared cell's piece of A moves to meet it, and the
    // first corner follows (its horizontal segment is at y + 56).
    EXPECT_EQ(linksText(*links.find({6, 5})), QStringLiteral("bottomLeft -28,28"));
    // A's piece starts at 22 and B's at 34. A's moves to 28 to meet the goal corner, while B, a
    // path of one cell, stays at 34, so the two end up 6 apart instead of 12.
    EXPECT_EQ(linksText(*links.find({5, 5})), QStringLiteral("horizontal 0,28 | horizontal 0,34"));
    // The offset -28 puts the horizontal segment at -28 + 56 = 28, level with the rest of the row.
    EXPECT_EQ(linksText(*links.find({4, 5})), QStringLiteral("topRight 28,-28"));
}

// With one cell the goal is also the start, so there is no earlier piece to shift. Unchanged keys
// show that the links were not replaced, even though the two pieces sit at different offsets.
TEST(AlignmentTest, OneCellPathsAreLeftAlone)
{
    const QList<DialplanPath> paths{pathAlong({{{5, 5}, true, D::vertical}}), pathAlong({{{5, 5}, true, D::vertical}})};
    DialplanCellLinks links = DialplanPathTileUtils::createPathLinks(DialplanPathTileUtils::mapCellsToPaths(paths));
    const auto before = *links.find({5, 5});
    DialplanPathTileUtils::correctLinksAlignment(paths, links);
    ASSERT_EQ(links.find({5, 5})->size(), 2);
    EXPECT_EQ(links.find({5, 5})->at(0).key, before[0].key);
    EXPECT_EQ(links.find({5, 5})->at(1).key, before[1].key);
}

TEST(CellMapTest, CellsInTheOrderFirstMetEachPathOnce)
{
    const QList<DialplanPath> paths{pathAlong({{{1, 1}, true, D::vertical}, {{1, 2}, false, D::vertical}}),
                                    pathAlong({{{1, 2}, true, D::vertical}, {{1, 3}, false, D::vertical}})};
    const DialplanCellPaths map = DialplanPathTileUtils::mapCellsToPaths(paths);
    QList<DialplanCell> cells;
    for (const auto& entry : map.entries())
        cells.append(entry.first);
    EXPECT_EQ(cellsText(cells), QStringLiteral("1,1 1,2 1,3"));
    // The shared cell 1,2 is listed once, at the place where the first path met it, and holds both
    // paths in list order. The comparison is by address, so the map must point at the elements of
    // `paths` and not at copies.
    EXPECT_EQ(*map.find({1, 2}), (QList<const DialplanPath*>{&paths[0], &paths[1]}));
}

} // namespace
