/*
 * Checks the dialplan editor from its geometry up to its mouse handling. The first tests work on
 * plain data: the cell a tile falls on, what lies under a point and which cells a path crosses.
 * Pixel probes then paint into images and read single pixels back. The remaining tests build a
 * whole editor over a state container, send mouse and drop events or apply reducer changes, and
 * compare short texts of the dialplan and the editor's states, along with the number of document
 * writes. Points are in canvas pixels, with 64 to a cell, until the fixture converts them for the
 * widget.
 */
#include "EditorStatesText.h"
#include "components/Buttons.h"
#include "components/OrvoDialog.h"
#include "components/dialplan/ActionMenu.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/DialplanEditorDialogs.h"
#include "components/dialplan/DialplanEditorHelperUI.h"
#include "components/dialplan/DialplanEditorOpener.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "components/dialplan/GridLinePainter.h"
#include "components/dialplan/TileSpriteCache.h"
#include "constants/DialplanEditorTheme.h"
#include "controllers/site/DialplansController.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanValueRef.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "support/NotificationRecorder.h"
#include "utils/Console.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/editor/DialplanEditorLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace halix {
namespace {

using namespace test;
using ui::DialplanCanvas;
using HitKind = DialplanEditorLayout::HitKind;

// Module0 (start, 60,1) leads to Module1 (60,4); Module2 (true/false, 70,4) and Module3
// (terminal, 80,4) lead nowhere.
QList<ModulePtr> fixtureModules()
{
    return {startAt(60, 1, "Module1"), wait("Module1", 60, 4), dayNight("Module2", 70, 4), hangup("Module3", 80, 4)};
}

// The middle of a cell in canvas pixels: cell (60, 4) gives (3872, 288).
QPointF centreOf(DialplanCell c)
{
    return {c.x() * 64 + 32.0, c.y() * 64 + 32.0};
}

// ---- placement and hit index --------------------------------------------------------------

struct PlacementCase
{
    const char* name;
    QPointF topLeft; // of the dragged tile, canvas px
    // The cell the tile rounds to, which may lie outside the grid.
    DialplanCell cell;
    PlacementRefusal refusal;
};

class Placement : public ::testing::TestWithParam<PlacementCase>
{
};

// Module1 is checked against a list that contains it, so the own_cell case also shows that a
// module does not block itself.
TEST_P(Placement, CellAndRefusal)
{
    const PlacementCase& c = GetParam();
    const QList<ModulePtr> modules = fixtureModules();
    const DialplanCell cell = DialplanEditorPlacement::cellOfTile(c.topLeft);
    EXPECT_EQ(cell, c.cell);
    EXPECT_EQ(DialplanEditorPlacement::check(modules, *modules[1], cell), c.refusal);
}

// The cell is the one under the tile's centre: 100 + 32 = 132 lies in column 2, and -40 + 32 = -8
// in column -1, so negative values round down and not towards zero. Column 0 and column 120 are
// refused while column 1 is free. Row 99 exists but is refused, because a module needs room below
// it. Cell (71, 5) touches Module2 at (70, 4) diagonally.
INSTANTIATE_TEST_SUITE_P(
    Canvas, Placement,
    ::testing::Values(PlacementCase{"centre_rounds", {100, 100}, {2, 2}, PlacementRefusal::None},
                      PlacementCase{"top_left_corner", {20, 20}, {0, 0}, PlacementRefusal::OutsideGrid},
                      PlacementCase{"left_edge", {-20, 300}, {0, 5}, PlacementRefusal::OutsideGrid},
                      PlacementCase{"left_of_canvas", {-40, 300}, {-1, 5}, PlacementRefusal::OutsideGrid},
                      PlacementCase{"right_edge", {7650, 300}, {120, 5}, PlacementRefusal::OutsideGrid},
                      PlacementCase{"column_1", {40, 300}, {1, 5}, PlacementRefusal::None},
                      PlacementCase{"bottom_row_reserves_below", {3000, 6330}, {47, 99}, PlacementRefusal::OutsideGrid},
                      PlacementCase{"free", {5000, 1000}, {78, 16}, PlacementRefusal::None},
                      PlacementCase{"next_to_module", {71 * 64 - 20, 5 * 64 - 20}, {71, 5}, PlacementRefusal::Blocked},
                      PlacementCase{"own_cell", {60 * 64, 4 * 64}, {60, 4}, PlacementRefusal::None}),
    [](const auto& info) { return std::string(info.param.name); });

struct HitCase
{
    const char* name;
    QPointF point;
    HitKind kind;
    const char* what; // module name, "x,y" of a path cell or of an add tile
};

class HitIndex : public ::testing::TestWithParam<HitCase>
{
};

// Builds the layout from the fixture's modules and names the item found under the point. The index
// in a hit counts within the list that belongs to its kind.
TEST_P(HitIndex, FindsTheTopmostItem)
{
    const HitCase& c = GetParam();
    const DialplanEditorLayout layout = DialplanEditorLayout::build(fixtureModules());
    const auto hit = layout.hitAt(c.point);
    // Asserted and not just expected, because the kind decides which list the index is used on
    // below.
    ASSERT_EQ(hit.kind, c.kind);
    QString what;
    switch (hit.kind) {
    case HitKind::Module:
    // A label's index is that of its module, so tile and label share one branch.
    case HitKind::Label:
        what = layout.modules()[hit.index].module->name;
        break;
    case HitKind::PathCell:
        what = QStringLiteral("%1,%2")
                   .arg(layout.pathCells()[hit.index].cell.x())
                   .arg(layout.pathCells()[hit.index].cell.y());
        break;
    case HitKind::AddTile:
        what =
            QStringLiteral("%1,%2").arg(layout.addTiles()[hit.index].tile.x).arg(layout.addTiles()[hit.index].tile.y);
        break;
    case HitKind::None:
        break;
    }
    EXPECT_EQ(what, QString::fromLatin1(c.what));
}

// A label plate is wider than its tile: x = 59 * 64 + 2 is a column left of Module1 and still hits
// its label. Where the plate covers the unlinked output's path, the plate wins; one cell further
// down, at (60, 6), the path is hit again, and the "+" follows at (60, 7).
INSTANTIATE_TEST_SUITE_P(
    Canvas, HitIndex,
    ::testing::Values(HitCase{"module_tile", centreOf({60, 4}), HitKind::Module, "Module1"},
                      HitCase{"start_tile", centreOf({60, 1}), HitKind::Module, "Module0"},
                      HitCase{"label_plate_left_end", {59 * 64 + 2, 5 * 64 + 12}, HitKind::Label, "Module1"},
                      HitCase{"label_over_stub_path", {60 * 64 + 32, 5 * 64 + 12}, HitKind::Label, "Module1"},
                      HitCase{"output_bar", {69 * 64 + 30, 5 * 64 + 4}, HitKind::Label, "Module2"},
                      HitCase{"add_tile", centreOf({60, 7}), HitKind::AddTile, "60,7"},
                      HitCase{"path_cell", centreOf({60, 2}), HitKind::PathCell, "60,2"},
                      HitCase{"stub_below_label", centreOf({60, 6}), HitKind::PathCell, "60,6"},
                      HitCase{"free_canvas", centreOf({20, 20}), HitKind::None, ""},
                      HitCase{"outside_canvas", {-10, -10}, HitKind::None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// "x,y: direction x,y module.output>next" per link of each path cell inside the grid.
QStringList insideCellsText(const DialplanCellLinks& links)
{
    QStringList out;
    for (const auto& [cell, list] : links.entries()) {
        // The layout keeps path cells inside the grid only, so the outside part of the full routes
        // is dropped before comparing.
        if (!DialplanCells::isInside(cell))
            continue;
        QStringList parts;
        for (const DialplanLink& l : list)
            parts << QStringLiteral("%1 %2,%3 %4.%5>%6")
                         .arg(QLatin1String(directionName(l.direction)))
                         .arg(l.x)
                         .arg(l.y)
                         .arg(l.moduleName, l.outputKey, l.nextModuleName.value_or(QString()));
        out << QStringLiteral("%1,%2: ").arg(cell.x()).arg(cell.y()) + parts.join(QStringLiteral(" | "));
    }
    return out;
}

// Compares two ways to the same cells: the editor's layout, which gives cells inside the grid
// only, and the full sequence of placing the modules, generating the paths and turning them into
// links.
TEST(EditorLayout, ModulesFarOutsideTheGridLeaveTheCellsInsideItAsTheWholeRoutesGive)
{
    ConsoleCapture quiet;
    // The condition's outputs lead far to the left and far down to the right: the routes run
    // mostly outside the grid.
    const QList<ModulePtr> modules{startAt(60, 1, "Module1"),
                                   wait("Module1", 60, 4, "Module2"),
                                   dayNight("Module2", 60, 7, "Module3", "Module4"),
                                   hangup("Module3", -4000, 9),
                                   hangup("Module4", 3000, 3000),
                                   wait("Module5", 61, 20, "Module3")};
    const DialplanEditorLayout layout = DialplanEditorLayout::build(modules);

    // These steps feed each other: paths need the placed modules, links need the paths, and the
    // alignment is corrected on finished links.
    DialplanMatrix whole;
    DialplanMatrixUtils::placeModules(whole, modules);
    DialplanMatrixUtils::generatePaths(whole, modules);
    DialplanCellLinks expected =
        DialplanPathTileUtils::createPathLinks(DialplanPathTileUtils::mapCellsToPaths(whole.paths));
    DialplanPathTileUtils::correctLinksAlignment(whole.paths, expected);
    // Shows that the routes really leave the grid. Module3 stands 4060 columns left of Module2,
    // and Module4 stands 2940 columns right and 2993 rows down.
    ASSERT_GT(expected.size(), 7000);

    DialplanCellLinks drawn;
    for (const DialplanEditorLayout::PathCell& c : layout.pathCells()) {
        EXPECT_TRUE(DialplanCells::isInside(c.cell));
        // Assigning by cell would hide a cell listed twice; the size comparison at the end catches
        // that.
        drawn[c.cell] = c.links;
    }
    // Guards against two empty or nearly empty lists passing as equal.
    ASSERT_GT(insideCellsText(expected).size(), 100);
    EXPECT_EQ(insideCellsText(drawn), insideCellsText(expected));
    EXPECT_EQ(layout.pathCells().size(), insideCellsText(expected).size());
}

// ---- pixel probes -------------------------------------------------------------------------

QImage paintedCell(const QList<DialplanLink>& links, double m)
{
    // Paints one cell at scale m on a transparent image, so an alpha of 0 in a probe means that
    // nothing was painted there.
    QImage image(int(64 * m), int(64 * m), QImage::Format_ARGB32);
    // A new QImage has undefined content, so it must be filled before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ui::DialplanTilePainter::paintPathsTile(painter, QPointF(0, 0), links, m, false, std::nullopt);
    return image;
}

// Sets just the fields the painter probes need; the others keep their defaults, so the link has no
// badge unless the test adds one.
DialplanLink link(DialplanPathDirection direction, int x, int y, QRgb color)
{
    DialplanLink l;
    l.direction = direction;
    l.x = x;
    l.y = y;
    l.color = color;
    return l;
}

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

TEST(PixelProbes, CrossingShowsTheHorizontalPathOverAGap)
{
    for (double m : {1.0, 3.0}) {
        // The horizontal link comes first in the list. If the painter simply followed the list,
        // the red bar would cover the blue one at the crossing.
        const QImage image = paintedCell(
            {link(DialplanPathDirection::horizontal, 0, 28, kBlue), link(DialplanPathDirection::vertical, 28, 0, kRed)},
            m);
        EXPECT_EQ(image.width(), int(64 * m));
        // Probes are given in unscaled cell coordinates and scaled here, so one set of points
        // serves both scales: x = 34.5 reads pixel 34 at scale 1 and pixel 103 at scale 3.
        const auto at = [&](double x, double y) { return image.pixel(int(x * m), int(y * m)); };
        EXPECT_EQ(at(32, 10), kRed) << "vertical bar above the crossing, m=" << m;
        EXPECT_EQ(at(32, 54), kRed) << "vertical bar below the crossing, m=" << m;
        EXPECT_EQ(at(10, 30), kBlue) << "horizontal bar, m=" << m;
        EXPECT_EQ(at(32, 30), kBlue) << "the horizontal bar passes over, m=" << m;
        // The blue bar starts at y = 28. Just above it the band's colour replaces the red, which
        // makes the vertical bar look interrupted.
        EXPECT_EQ(at(32, 26.6), 0xFFDFE6E9u) << "the band cuts the vertical bar, m=" << m;
        // The bar runs from x = 28 to 36, so 34.5 is still inside it and 37 is outside.
        EXPECT_EQ(at(34.5, 10), kRed) << "bar 8m wide, m=" << m;
        EXPECT_EQ(qAlpha(at(37, 10)), 0) << "bar 8m wide, m=" << m;
    }
}

TEST(PixelProbes, CornerShowsOneQuarter)
{
    // A frame placed at (28, 28): only its top-left quarter lies inside the cell.
    const QImage image = paintedCell({link(DialplanPathDirection::topLeft, 28, 28, kRed)}, 1);
    // The frame's left side runs down between x = 28 and 36 and its top side runs right between y
    // = 28 and 36; both probes lie in the middle of those strips.
    EXPECT_EQ(image.pixel(32, 60), kRed) << "left side of the frame";
    EXPECT_EQ(image.pixel(60, 32), kRed) << "top side of the frame";
    EXPECT_EQ(qAlpha(image.pixel(29, 29)), 0) << "the rounded corner leaves its outside empty";
    EXPECT_EQ(qAlpha(image.pixel(50, 50)), 0) << "inside the frame";
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0) << "outside the frame";
}

TEST(PixelProbes, StartBadgeSitsBelowTheStart)
{
    DialplanLink l = link(DialplanPathDirection::vertical, 28, 0, kRed);
    l.startOutputIndicator = OutputIndicator::OnTrue();
    const QImage image = paintedCell({l}, 1);
    // Box 24 square at (28 - 8, 64 / 3): centre (32, 33.3); its fill is the badge's colour.
    const QRgb fill = l.startOutputIndicator->fillColor;
    // The box covers x from 20 to 44 and y from about 21 to 45. The probe lies about 4 px in from
    // its upper left corner, away from the icon, and the wide tolerance allows for a fill that is
    // not fully opaque.
    const QColor centre = QColor::fromRgba(image.pixel(24, 25));
    EXPECT_NEAR(centre.red(), qRed(fill), 40);
    EXPECT_NEAR(centre.green(), qGreen(fill), 40);
    EXPECT_NEAR(centre.blue(), qBlue(fill), 40);
    // The box ends near y = 45, so at y = 60 the bar must show again.
    EXPECT_EQ(image.pixel(32, 60), kRed) << "the bar goes on below the badge";
}

// A cell drawn twice through the sprite cache (drawn, then copied) matches the cell drawn in
// place, over a background, at the editor's zooms; so does a cell off the pixel grid, drawn at its
// own sub-pixel phase.
TEST(PixelProbes, CachedCellMatchesTheCellDrawnInPlace)
{
    DialplanLink corner = link(DialplanPathDirection::topLeft, 28, 28, kRed);
    const QList<DialplanLink> links{corner, link(DialplanPathDirection::horizontal, 0, 28, kBlue),
                                    link(DialplanPathDirection::vertical, 28, 0, kRed)};
    // Both ways of drawing use this one function, so a difference can come only from the cache.
    const auto paint = [&](QPainter& p, QPointF origin) {
        ui::DialplanTilePainter::paintPathsTile(p, origin, links, 1, false, std::nullopt);
    };
    for (double zoom : {1.0, 0.5, 1.5, 3.0}) {
        QImage direct(400, 300, QImage::Format_ARGB32_Premultiplied);
        direct.fill(QColor(0xF0, 0xF3, 0xF4));
        // A copy of the filled image: both drawings start from the same background.
        QImage cached = direct;
        // Scales by the zoom and shifts by one scaled cell, so the origin (64, 0) lands on device
        // pixel (0, 0) at each zoom.
        const QTransform view(zoom, 0, 0, zoom, -64 * zoom, 0);
        // Two cells on whole pixels, then one off the grid (a label plate's half pixel at 0.5 and
        // an arbitrary phase).
        const QList<QPointF> origins{{64, 0}, {128, 64}, {192.3, 64.5}};
        {
            // The enclosing block ends the painter before the image is copied or read.
            QPainter p(&direct);
            p.setTransform(view);
            for (QPointF o : origins)
                paint(p, o);
        }
        // A new cache for each zoom, so the count of pictures below belongs to this zoom alone.
        ui::TileSpriteCache cache;
        {
            QPainter p(&cached);
            p.setTransform(view);
            // All three draws use the same key, so the cache itself must tell the third origin's
            // phase from that of the first two.
            for (QPointF o : origins)
                EXPECT_TRUE(cache.draw(p, o, QSizeF(64, 64), "cell",
                                       [&](QPainter& q) {
                                           // The picture is painted at its own origin; placing it
                                           // is the cache's task.
                                           paint(q, {0, 0});
                                       }))
                    << "zoom " << zoom;
        }
        // The first two origins land on whole pixels and share a picture. The third lands on
        // (128.3, 64.5) at zoom 1 and needs one of its own.
        EXPECT_EQ(cache.size(), 2) << "one picture per sub-pixel phase, zoom " << zoom;
        // The largest difference in a colour channel over all pixels. Up to 2 of 255 levels are
        // allowed, which leaves room for rounding when translucent edges are blended from a
        // picture.
        int worst = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = direct.pixel(x, y), b = cached.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 2) << "zoom " << zoom;
    }
}

// Dots copied a whole row at a time give exactly the pixels of dots copied one by one, whatever
// the part of the grid exposed and the view's offset.
TEST(PixelProbes, RowCopiedGridDotsMatchDotsCopiedOneByOne)
{
    struct View
    {
        // A canvas point lands on the device at point * zoom + offset: with zoom 0.5 and offset
        // -960, x = 1920 lands on 0.
        double zoom, dx, dy;
        QRectF exposed; // canvas px
    };
    // Besides plain views, these put dots between device pixels, expose a part only and bring the
    // grid's corner into view, where an error in the row copy's offsets or limits would show.
    const View views[] = {
        {1, -30 * 64, 0, QRectF(1920, 0, 1920, 1080)},
        {0.5, -30 * 32, 0, QRectF(1920, 0, 3840, 2160)},
        {0.5, -30 * 32 + 0.5, -7.25, QRectF(1900, 10, 3000, 1500)},       // dots half a pixel off
        {0.5, -30 * 32 + 0.5 - 317, -7.25, QRectF(1900, 10, 3000, 1500)}, // the same panned by whole pixels
        {1, -3000.4, -200.7, QRectF(3010.5, 205, 700, 300)},              // a partial exposure
        {1.5, -500, 0, QRectF(0, 0, 1280, 720)},                          // the grid's top-left edge
    };
    for (const View& v : views) {
        QImage rows(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        rows.fill(QColor(0xF0, 0xF3, 0xF4));
        const QImage background = rows;
        QImage dots = rows;
        int counted[2] = {};
        int k = 0;
        // Both ways paint on equal backgrounds with the same view, and the number of dots each
        // reports is kept for comparison.
        for (auto [image, copy] : {std::pair{&rows, ui::GridLinePainter::Copy::Rows},
                                   std::pair{&dots, ui::GridLinePainter::Copy::EachDot}}) {
            QPainter p(image);
            p.setTransform(QTransform(v.zoom, 0, 0, v.zoom, v.dx, v.dy));
            counted[k++] = ui::GridLinePainter::paint(p, QSizeF(7680, 6400), v.exposed, copy);
        }
        // Without this, and the comparison with the background below, two images with no dots at
        // all would pass.
        EXPECT_GT(counted[0], 0) << "zoom " << v.zoom;
        EXPECT_EQ(counted[0], counted[1]) << "zoom " << v.zoom;
        EXPECT_NE(rows, background) << "dots drawn, zoom " << v.zoom;
        int differing = 0;
        for (int y = 0; y < rows.height(); ++y) {
            // Both images have the same size and a 32-bit format, so their lines can be compared
            // pixel by pixel as whole values. constScanLine reads them without making a copy.
            const auto* a = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(dots.constScanLine(y));
            for (int x = 0; x < rows.width(); ++x)
                differing += a[x] != b[x];
        }
        // Not one pixel may differ; unlike the cached cell, there is no tolerance here.
        EXPECT_EQ(differing, 0) << "zoom " << v.zoom << " offset " << v.dx << "," << v.dy;
    }
}

TEST(PixelProbes, GridDotsOnlyWhereExposed)
{
    // The image is never filled, because just the returned count of dots matters.
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Dots stand on the corners of the cells: 7680 / 64 + 1 = 121 columns times 6400 / 64 + 1 =
    // 101 rows gives 12221.
    EXPECT_EQ(ui::GridLinePainter::paint(painter, QSizeF(7680, 6400), QRectF(0, 0, 7680, 6400)), 12221);
    // Between 100 and 200 lie the multiples 128 and 192 in each direction, which makes 2 * 2 dots.
    EXPECT_EQ(ui::GridLinePainter::paint(painter, QSizeF(7680, 6400), QRectF(100, 100, 100, 100)), 4);
}

// ---- the canvas ---------------------------------------------------------------------------

struct CanvasFixture
{
    ConsoleCapture quiet; // keeps the console lines off standard error
    explicit CanvasFixture(QList<ModulePtr> modules = fixtureModules())
    {
        // The editor is a member and so exists already when the document is set. Writes are
        // counted from after this point, and the dialplan can be selected only once the document
        // lists it.
        setDocument(container, {dialplan("DialPlan1", std::move(modules))});
        writes = container.get(accountConfigControllerProvider).listen([this] { ++writeCount; });
        selection.selectDialplan(container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1")));
        editor.resize(1920, 1080);
        editor.show();
        // Column 50 at the left edge, zoom 1.
        canvas().setViewTransform(QTransform::fromTranslate(-50 * 64, 0));
        // Brings the layout up to date at once, so tests can read it straight after construction.
        canvas().flushLayout();
    }

    DialplanCanvas& canvas() { return *editor.canvas(); }
    QPointF at(QPointF canvasPoint) { return canvas().toWidget(canvasPoint); }
    // Gives a copy of the selected dialplan and needs a selection, which the constructor makes.
    Dialplan current() { return *selection.selectedDialplan(); }
    QString text() { return dialplanText(current()); }

    // Sends one mouse event at a canvas point and lets the work it queues finish, so the states
    // and the dialplan can be checked right after.
    void mouse(QEvent::Type type, QPointF canvasPoint, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF p = at(canvasPoint);
        // A release reports no button as held, and a move names no button of its own. A move
        // reports the left button as held even without a press before it, as in the hover checks,
        // so a drag has to start from a press the canvas has seen.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, p, canvas().mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                          Qt::NoModifier);
        // Sent straight to the canvas, so points beyond the visible part work too: Module3's
        // column 80 begins at 80 * 64 - 3200 = 1920, the width of the editor.
        QApplication::sendEvent(&canvas(), &event);
        QCoreApplication::processEvents();
    }

    // `hotSpot`: the pointer inside the dragged tile, when given.
    void drop(QPointF canvasPoint, std::optional<QPoint> hotSpot = std::nullopt)
    {
        // The payload is an empty object: the module that gets placed comes from the editor's
        // states, so a test must start a template drag there before it drops.
        QMimeData mime;
        mime.setData(DialplanCanvas::kModuleMimeType, QByteArray("{}"));
        // The hot spot travels as text, such as "60,60"; without it the canvas knows just the
        // pointer's place.
        if (hotSpot)
            mime.setData(DialplanCanvas::kHotSpotMimeType,
                         QByteArray::number(hotSpot->x()) + ',' + QByteArray::number(hotSpot->y()));
        // event() is protected in QWidget but public in QObject, hence the cast below; the virtual
        // call still reaches the canvas.
        QDropEvent event(at(canvasPoint), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Straight to the widget: without a drag in progress the application does not route drops.
        static_cast<QObject&>(canvas()).event(&event);
        QCoreApplication::processEvents();
    }

    // The order matters: the controllers and the editor are taken from the container and must be
    // destroyed before it, and the subscription goes first of all, while the counter it raises
    // still exists.
    state::Container container;
    DialplansSelectionController& selection = container.get(dialplansSelectionControllerProvider);
    DialplanEditorController& states = container.get(dialplanEditorControllerProvider);
    ui::DialplanEditor editor{container};
    int writeCount = 0;
    state::Subscription writes;
};

// The free canvas has one colour whether the view shows the canvas's edge (the theme's colour
// beside it) or only the canvas.
TEST(CanvasPaint, FreeCanvasColourDoesNotDependOnTheView)
{
    CanvasFixture f;
    const QPointF free(1000, 500); // canvas px, away from modules and dots
    // This lies between the grid's dots, which stand at multiples of 64.
    QRgb seen[2] = {};
    QImage edge;
    for (int k = 0; k < 2; ++k) {
        // The first view starts at canvas x = 500 and shows canvas only; the second is shifted
        // right, so the leftmost 300 px lie beside the canvas.
        f.canvas().setViewTransform(QTransform::fromTranslate(k == 0 ? -500 : 300, 0));
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        // Black shows up in the probes if the canvas leaves some part unpainted.
        image.fill(Qt::black);
        QPainter p(&image);
        f.canvas().paintViewport(p, QRectF(0, 0, 1920, 1080));
        p.end();
        seen[k] = image.pixel(f.canvas().toWidget(free).toPoint());
        // Keeps the image of the last round, the one with the canvas's edge in view.
        edge = image;
    }
    EXPECT_EQ(qAlpha(seen[0]), 255);
    EXPECT_EQ(seen[0], seen[1]);
    // The painted canvas is not just the theme's colour, so the equality above compares the colour
    // actually blended.
    EXPECT_NE(seen[0], QColor::fromRgba(kColorCanvas).rgba());
    EXPECT_EQ(edge.pixel(100, 500), QColor::fromRgba(kColorCanvas).rgba()) << "beside the canvas";
}

// The true and false badges at the start of a condition's paths stand above the label plate
// that reaches into their cells, both when the cell is drawn from its cached picture and when
// it is the open path panel's cell.
TEST(CanvasPaint, StartBadgesShowAboveTheLabelPlate)
{
    CanvasFixture f({startAt(60, 1, "Module1"), wait("Module1", 60, 4, "Module2"),
                     dayNight("Module2", 60, 7, "Module3", "Module4"), hangup("Module3", 56, 12),
                     hangup("Module4", 64, 12)});
    struct Badge
    {
        QPointF centre; // canvas px
        QRgb fill;
        // Kept so that the test can open the path panel on this very cell.
        DialplanPathCell cell;
    };
    QList<Badge> badges;
    for (const auto& c : f.canvas().layout().pathCells())
        for (const DialplanLink& l : c.links)
            if (l.startOutputIndicator && l.moduleName == QLatin1String("Module2")) {
                // A box 24 square shifted from the link: by (-8, 64 / 3) on a straight path, down
                // 48 and out of the turn on a corner.
                const bool straight =
                    l.direction == DialplanPathDirection::vertical || l.direction == DialplanPathDirection::horizontal;
                // On a vertical path at x = 28, the shift of -8 and half the box, 12, put the
                // badge's centre at x = 32, the middle of the cell.
                const QPointF shift = straight ? QPointF(-8, 64 / 3.0)
                                               : QPointF(l.direction == DialplanPathDirection::topLeft ? 48 : -8, 48);
                const QPointF centre = QPointF(c.cell.x() * 64 + l.x, c.cell.y() * 64 + l.y) + shift + QPointF(12, 12);
                badges.append({centre, l.startOutputIndicator->fillColor, {c.cell.x(), c.cell.y(), c.paths, c.links}});
            }
    ASSERT_EQ(badges.size(), 2);
    EXPECT_NE(badges[0].fill, badges[1].fill) << "one true and one false badge";
    const auto& modules = f.canvas().layout().modules();
    const auto condition = std::find_if(modules.begin(), modules.end(),
                                        [](const auto& m) { return m.module->name == QLatin1String("Module2"); });
    ASSERT_NE(condition, modules.end());
    ASSERT_TRUE(condition->label);
    // The fill is translucent: what shows through moves each channel by at most its transparency.
    const auto near = [](QRgb shown, QRgb fill) {
        // A fill with alpha 230 may be off by 8 + 25 = 33 levels in a channel, and an opaque one
        // by 8.
        const int slack = 8 + 255 - qAlpha(fill);
        return std::abs(qRed(shown) - qRed(fill)) <= slack && std::abs(qGreen(shown) - qGreen(fill)) <= slack &&
               std::abs(qBlue(shown) - qBlue(fill)) <= slack;
    };
    // The closed panel is checked first, and the change made in the second round stays for its
    // probes. The panel opens on the first badge's cell alone, so that round covers the second
    // badge beside an open panel.
    for (bool panelOpen : {false, true}) {
        if (panelOpen)
            f.states.apply(DialplanEditorReducer::clickPathCell(f.states.get(), badges[0].cell), f.selection);
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        f.canvas().paintViewport(p, QRectF(0, 0, 1920, 1080));
        p.end();
        for (const Badge& b : badges) {
            // If plate and badge did not overlap, the probes would pass whatever the drawing
            // order.
            ASSERT_TRUE(condition->label->intersects(QRectF(b.centre - QPointF(12, 12), QSizeF(24, 24))))
                << "the plate reaches into the badge";
            // The badge's fill outside its icon: most of a ring 6 to 9 px from its centre.
            int filled = 0, probed = 0;
            // The ring holds 144 whole-pixel points, so more than 108 must show the fill; the rest
            // may fall on the icon.
            for (int dy = -9; dy <= 9; ++dy)
                for (int dx = -9; dx <= 9; ++dx) {
                    const double r = std::hypot(dx, dy);
                    if (r < 6 || r > 9)
                        continue;
                    ++probed;
                    filled += near(image.pixel(f.at(b.centre + QPointF(dx, dy)).toPoint()), b.fill);
                }
            EXPECT_GT(filled, probed * 3 / 4)
                << "badge at " << b.centre.x() << "," << b.centre.y() << (panelOpen ? ", panel open" : "");
        }
    }
}

// A voice menu with one output moves its label plate beside the badge of its stub, over the
// "+" of the condition that comes after it in the dialplan.
QList<ModulePtr> plateOverAPlus(bool withCondition = true)
{
    // The single choice gives the menu one output, which is what brings its plate next to the
    // badge and over the neighbour's "+".
    auto menu = std::make_shared<RAIModule>(QStringLiteral("Module1"), 60, 10);
    menu->label = QStringLiteral("Reception desk menu");
    menu->allChoices = {{QString(), QStringLiteral("1"), QString()}};
    QList<ModulePtr> modules{startAt(60, 7, "Module1"), menu};
    // Left out, the dialplan is the same but has no "+" under the plate, which gives the pixel to
    // compare with.
    if (withCondition)
        modules.append(dayNight("Module2", 64, 9));
    return modules;
}

// Modules are drawn and hit above the "+" tiles: where the plate stands over a "+", the plate
// is seen and a click opens its module.
TEST(CanvasPaint, ModulesAreDrawnAndHitAboveThePlusTiles)
{
    CanvasFixture f(plateOverAPlus());
    const DialplanEditorLayout& layout = f.canvas().layout();
    // The "+" of the condition's true output is the one the plate reaches.
    const auto plus = std::find_if(layout.addTiles().begin(), layout.addTiles().end(), [](const auto& t) {
        return t.tile.moduleName == QLatin1String("Module2") && t.tile.outputKey == QLatin1String("onTrue");
    });
    ASSERT_NE(plus, layout.addTiles().end());
    const auto& menu = layout.modules()[1];
    // Asks the painter where the text stands, so the probe does not depend on measured font
    // widths.
    const QRectF text = ui::DialplanTilePainter::labelTextBox(menu.labelRoom, menu.labelText, false);
    // Takes x from the "+" and y from the text; the assertion that follows makes sure the point
    // lies in both.
    const QPointF onBoth(plus->rect.center().x(), text.center().y());
    ASSERT_TRUE(text.contains(onBoth) && plus->rect.contains(onBoth)) << "the plate's text stands over the +";
    // Index 1 is the menu, the second module in the list.
    EXPECT_EQ(layout.hitAt(onBoth), (DialplanEditorLayout::Hit{HitKind::Label, 1}));
    // Near the corner that the plate leaves free, the "+" can still be hit, so it is covered there
    // and not missing.
    EXPECT_EQ(layout.hitAt(plus->rect.bottomRight() - QPointF(4, 4)).kind, HitKind::AddTile) << "beside the plate";

    const auto painted = [&](CanvasFixture& fixture) {
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        fixture.canvas().paintViewport(p, QRectF(0, 0, 1920, 1080));
        p.end();
        return image.pixel(fixture.at(onBoth).toPoint());
    };
    // Same plate, same view and no "+": an equal pixel at the probed point means that nothing of
    // the "+" shows through.
    CanvasFixture alone(plateOverAPlus(false));
    EXPECT_EQ(painted(f), painted(alone)) << "the plate, not the +";

    // A press and a release at one point make a click, which must open the menu's panel and not
    // start a link from the "+".
    f.mouse(QEvent::MouseButtonPress, onBoth);
    f.mouse(QEvent::MouseButtonRelease, onBoth);
    EXPECT_TRUE(statesText(f.states.get()).startsWith(QStringLiteral("Module(Module1,click,")))
        << qPrintable(statesText(f.states.get()));
}

TEST(CanvasDrag, FollowsFreeCellsOnceEachAndIgnoresRefusedCells)
{
    CanvasFixture f;
    // Grab Module3 (80,4) 10 px right of its corner.
    const QPointF grab(80 * 64 + 10, 4 * 64 + 20);
    f.mouse(QEvent::MouseButtonPress, grab);
    // The tile is 20 px off its cell's corner, less than half a cell, so it still rounds to its
    // own cell and nothing is written.
    f.mouse(QEvent::MouseMove, grab + QPointF(20, 0)); // starts the drag, still on its own cell
    EXPECT_TRUE(f.canvas().isDragging());
    EXPECT_EQ(statesText(f.states.get()), QStringLiteral("Unavailable"));
    EXPECT_EQ(f.writeCount, 0);

    // The place where the tile was grabbed is kept during the drag, so a pointer moved by 5 and 6
    // cells moves the tile by exactly as much.
    f.mouse(QEvent::MouseMove, grab + QPointF(64 * 5, 64 * 6)); // (85,10)
    EXPECT_EQ(f.writeCount, 1);
    // 15 and 5 px further still round to (85, 10). Writing on each mouse move would fill the store
    // with equal documents.
    f.mouse(QEvent::MouseMove, grab + QPointF(64 * 5 + 15, 64 * 6 + 5)); // same cell
    EXPECT_EQ(f.writeCount, 1);
    f.mouse(QEvent::MouseMove, grab + QPointF(64 * 6, 64 * 6)); // (86,10)
    EXPECT_EQ(f.writeCount, 2);
    f.mouse(QEvent::MouseMove, grab + QPointF(64 * 6 + 20, 64 * 6)); // back over the accepted cell
    EXPECT_EQ(f.writeCount, 2);
    // The tile's corner is on (71, 5), diagonally next to Module2, which is refused; the module
    // stays at (86, 10).
    f.mouse(QEvent::MouseMove, QPointF(71 * 64 + 10, 5 * 64 + 20)); // next to Module2
    EXPECT_EQ(f.writeCount, 2);
    f.mouse(QEvent::MouseButtonRelease, QPointF(71 * 64 + 10, 5 * 64 + 20));
    EXPECT_FALSE(f.canvas().isDragging());
    // The drag's state is cleared on release even though the last cell was refused.
    EXPECT_TRUE(f.states.get().isEmpty());
    EXPECT_EQ(f.text(), QStringLiteral("Module0@60,1>Module1 Module1@60,4 Module2@70,4>/ Module3@86,10"));
}

// Over another module's "+" the dragged module jumps onto it and is linked; its own "+" tiles
// move with it and are no target: over one, it moves as over a free cell.
TEST(CanvasDrag, OverAnotherAddTileLinksOverItsOwnMovesOn)
{
    CanvasFixture f;
    const QPointF grab = centreOf({70, 4});
    f.mouse(QEvent::MouseButtonPress, grab);
    // A short move starts the drag first, so the next one is already a drag over the "+".
    f.mouse(QEvent::MouseMove, grab + QPointF(0, 20));
    f.mouse(QEvent::MouseMove, centreOf({60, 7})); // Module1's "+" tile
    // Placing the module and linking it to Module1 is one write, not two.
    EXPECT_EQ(f.writeCount, 1);
    EXPECT_EQ(f.text(), QStringLiteral("Module0@60,1>Module1 Module1@60,4>Module2 Module2@60,7>/ Module3@80,4"));
    // The tiles read below must be those for Module2's new place.
    f.canvas().flushLayout();
    // Module2's own "+" tiles now stand below it.
    const auto& tiles = f.canvas().layout().addTiles();
    const auto own = std::find_if(tiles.begin(), tiles.end(),
                                  [](const auto& t) { return t.tile.moduleName == QLatin1String("Module2"); });
    ASSERT_NE(own, tiles.end());
    // Copied as a point, because the next move lays the tiles out again.
    const QPointF onOwn = own->rect.center();
    f.mouse(QEvent::MouseMove, onOwn);
    EXPECT_EQ(f.writeCount, 2);
    f.mouse(QEvent::MouseButtonRelease, onOwn);
    // The module was grabbed at its centre, so it ends in the cell under the pointer, which is the
    // pointer's position divided by 64. No link of Module2 to itself may appear.
    EXPECT_EQ(f.text(), QStringLiteral("Module0@60,1>Module1 Module1@60,4>Module2 Module2@%1,%2>/ Module3@80,4")
                            .arg(int(onOwn.x()) / 64)
                            .arg(int(onOwn.y()) / 64));
}

// A module dragged over a "+" where it does not fit stays where it was, and the warning is told
// once while the pointer stays on the "+"; a module that fits is placed there and linked.
TEST(CanvasDrag, OverAPlusWhereTheModuleDoesNotFitWarnsOnceAndChangesNothing)
{
    // Module4 at (57, 10) is the obstacle: it leaves (60, 7) too tight for a condition with two
    // outputs, but not for the single tile of Module3.
    CanvasFixture f({startAt(60, 1, "Module1"), wait("Module1", 60, 4), dayNight("Module2", 70, 4),
                     hangup("Module3", 80, 4), hangup("Module4", 57, 10)});
    NotificationRecorder notes(f.container);
    const QString before = f.text();
    ASSERT_EQ(f.canvas().layout().hitAt(centreOf({60, 7})).kind, HitKind::AddTile);
    // The condition's false output would reach the cells beside Module4.
    const QPointF grab = centreOf({70, 4});
    f.mouse(QEvent::MouseButtonPress, grab);
    f.mouse(QEvent::MouseMove, grab + QPointF(0, 20));
    // Three moves within the same "+" must give one warning, or each mouse move would add another.
    for (QPointF shift : {QPointF(0, 0), QPointF(5, 5), QPointF(10, -8)})
        f.mouse(QEvent::MouseMove, centreOf({60, 7}) + shift);
    EXPECT_EQ(f.text(), before);
    EXPECT_EQ(f.writeCount, 0);
    EXPECT_EQ(notes.keys(), QStringList{QStringLiteral("dialplans.editor.invalid_placement")});
    // Leaving for a free cell moves the module there and ends the stay on the "+", so the return
    // warns a second time. The module then keeps its last good cell, (90, 20).
    f.mouse(QEvent::MouseMove, centreOf({90, 20}));
    f.mouse(QEvent::MouseMove, centreOf({60, 7}));
    EXPECT_EQ(notes.keys().size(), 2) << "told again on coming back";
    f.mouse(QEvent::MouseButtonRelease, centreOf({60, 7}));
    EXPECT_EQ(f.text(), QStringLiteral("Module0@60,1>Module1 Module1@60,4 Module2@90,20>/ Module3@80,4 Module4@57,10"));

    // Module3 is a terminal module and fits at the same "+", so it is placed and linked with no
    // further warning.
    f.mouse(QEvent::MouseButtonPress, centreOf({80, 4}));
    f.mouse(QEvent::MouseMove, centreOf({80, 4}) + QPointF(0, 20));
    f.mouse(QEvent::MouseMove, centreOf({60, 7}));
    f.mouse(QEvent::MouseButtonRelease, centreOf({60, 7}));
    EXPECT_EQ(f.text(),
              QStringLiteral("Module0@60,1>Module1 Module1@60,4>Module3 Module2@90,20>/ Module3@60,7 Module4@57,10"));
    EXPECT_EQ(notes.keys().size(), 2);
}

// A module dragged towards a "+" reaches it, however the pointer comes: the "+" and the cells it
// may not enter leave out the module on the move, so a "+" withheld because the module stood
// near shows while it is dragged, and the module jumps onto it and is linked.
struct ApproachCase
{
    const char* name;
    bool condition;          // the "+" of a condition's false output, else the start's
    DialplanCell from;       // where the dragged module stands
    QList<DialplanCell> via; // cells the pointer passes, before the "+"
    double step;             // the pointer's step, in cells
    bool withheld;           // the "+" is withheld until the drag starts
};

class CanvasApproach : public ::testing::TestWithParam<ApproachCase>
{
};

// Drags Module2 from its place to the "+" in steps of the given length, then checks its cell, its
// link, that no two modules hold the same cell and that no warning was given.
TEST_P(CanvasApproach, TheModuleLandsOnThePlusAndIsLinked)
{
    const ApproachCase& c = GetParam();
    // The start's "+" at 60,4; or a condition under the start, its false output's "+" at 62,6.
    const QString source = QString::fromLatin1(c.condition ? "Module1" : "Module0");
    // Used for the failure message only; the check itself asks whether the source leads to Module2
    // at all.
    const QString key = QString::fromLatin1(c.condition ? "onFalse" : "next");
    const DialplanCell plus = c.condition ? DialplanCell{62, 6} : DialplanCell{60, 4};
    CanvasFixture f(c.condition ? QList<ModulePtr>{startAt(60, 1, "Module1"), dayNight("Module1", 60, 4),
                                                   wait("Module2", c.from.x(), c.from.y())}
                                : QList<ModulePtr>{startAt(60, 1), hangup("Module2", c.from.x(), c.from.y())});
    NotificationRecorder notes(f.container);
    // addTileAt gives a negative index where there is no "+". A module standing too close hides it
    // before the drag.
    ASSERT_EQ(f.canvas().layout().addTileAt(plus) < 0, c.withheld) << "the + before the drag";

    QPointF pointer = centreOf(c.from);
    f.mouse(QEvent::MouseButtonPress, pointer);
    // Enough to start the drag, while the tile still rounds to the cell it came from.
    f.mouse(QEvent::MouseMove, pointer + QPointF(6, 6));
    ASSERT_TRUE(f.canvas().isDragging());
    EXPECT_GE(f.canvas().layout().addTileAt(plus), 0) << "the + shows while the module is dragged";
    QList<DialplanCell> waypoints = c.via;
    waypoints.append(plus);
    for (DialplanCell w : waypoints) {
        const QPointF to = centreOf(w);
        // From (62, 5) to (60, 4) is about 143 px: with quarter cells of 16 px that makes 9 moves,
        // with steps of 3 cells just one. At least one move is made, so the target is reached.
        const int steps = std::max(1, int(std::ceil(QLineF(pointer, to).length() / (64 * c.step))));
        // The start of this stretch stays fixed for the loop; the last move, with i equal to
        // steps, lands exactly on the waypoint.
        const QPointF from = pointer;
        for (int i = 1; i <= steps; ++i)
            f.mouse(QEvent::MouseMove, from + (to - from) * i / steps);
        pointer = to;
    }
    f.mouse(QEvent::MouseButtonRelease, pointer);
    EXPECT_FALSE(f.canvas().isDragging());

    const Dialplan d = f.current();
    DialplanValueRef ref(d);
    const ModulePtr moved = DialplanModuleUtils::findModule(ref, QStringLiteral("Module2"));
    EXPECT_EQ(DialplanMatrixUtils::moduleCell(*moved), plus) << qPrintable(f.text());
    EXPECT_TRUE(DialplanModuleUtils::findModule(ref, source)->hasNext(QStringLiteral("Module2")))
        << qPrintable(source + QLatin1Char('.') + key + QLatin1String(" in ") + f.text());
    // The final place must also pass the ordinary placement rules, so a jump onto the "+" gives no
    // place a plain drag would be refused.
    EXPECT_EQ(DialplanEditorPlacement::check(d.modules, *moved, plus), PlacementRefusal::None) << qPrintable(f.text());
    QHash<DialplanCell, QString> holders;
    for (const ModulePtr& m : d.modules)
        for (const DialplanCell& cell :
             DialplanMatrixUtils::getHeldPositions(*m, DialplanMatrixUtils::moduleCell(*m))) {
            // For a cell nobody holds yet, the default is the module's own name, so the check
            // fails only where another module got there first.
            const QString holder = holders.value(cell, m->name);
            EXPECT_EQ(holder, m->name) << qPrintable(QStringLiteral("%1 and %2 both hold %3,%4 in %5")
                                                         .arg(holder, m->name)
                                                         .arg(cell.x())
                                                         .arg(cell.y())
                                                         .arg(f.text()));
            holders.insert(cell, m->name);
        }
    EXPECT_TRUE(notes.keys().isEmpty()) << qPrintable(notes.keys().join(QLatin1Char(' ')));
    f.canvas().flushLayout();
    EXPECT_LT(f.canvas().layout().addTileAt(plus), 0) << "the output is linked: no + once let go";
}

// Starting near the "+", as at (62, 5) or (58, 6), means it is withheld until the drag begins;
// from further off, as at (60, 12), it shows from the start. Small steps cross the cells around
// the "+", where the module could come to rest, and large ones jump over them.
INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasApproach,
    ::testing::Values(ApproachCase{"beside_smoothly", false, {62, 5}, {}, 0.25, true},
                      ApproachCase{"beside_cell_by_cell", false, {62, 5}, {}, 1, true},
                      ApproachCase{"beside_in_one_jump", false, {62, 5}, {}, 3, true},
                      ApproachCase{"beside_round_the_side", false, {62, 5}, {{62, 4}, {61, 4}}, 0.25, true},
                      ApproachCase{"below_left_smoothly", false, {58, 6}, {}, 0.25, true},
                      ApproachCase{"from_below_smoothly", false, {60, 6}, {}, 0.25, true},
                      ApproachCase{"from_below_far_cell_by_cell", false, {60, 12}, {}, 1, false},
                      ApproachCase{"from_the_side_far_cell_by_cell", false, {66, 4}, {}, 1, false},
                      ApproachCase{"from_above_right", false, {64, 1}, {{62, 3}}, 0.25, false},
                      ApproachCase{"from_far_away_three_cells_a_step", false, {80, 20}, {}, 3, false},
                      ApproachCase{"condition_beside_smoothly", true, {64, 7}, {}, 0.25, true},
                      ApproachCase{"condition_from_below_cell_by_cell", true, {62, 9}, {}, 1, true},
                      ApproachCase{"condition_far_three_cells_a_step", true, {75, 15}, {}, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasDrag, ClickAndHoverGoThroughTheStates)
{
    CanvasFixture f;
    // No press comes before these moves, so they count as hovering.
    f.mouse(QEvent::MouseMove, centreOf({70, 4}));
    EXPECT_EQ(statesText(f.states.get()), QStringLiteral("Module(Module2,hover,0)"));
    f.mouse(QEvent::MouseMove, centreOf({30, 30}));
    EXPECT_EQ(statesText(f.states.get()), QString());
    f.mouse(QEvent::MouseMove, centreOf({60, 1}));
    EXPECT_EQ(statesText(f.states.get()), QString()) << "the start tile has no hover";
    // Clicking a "+" does not link yet: the editor then waits for the module to link to, and the
    // click on Module3 completes the link and clears the state.
    f.mouse(QEvent::MouseButtonPress, centreOf({60, 7}));
    f.mouse(QEvent::MouseButtonRelease, centreOf({60, 7}));
    EXPECT_EQ(statesText(f.states.get()), QStringLiteral("Bound(Module1,next)"));
    f.mouse(QEvent::MouseButtonPress, centreOf({80, 4}));
    f.mouse(QEvent::MouseButtonRelease, centreOf({80, 4}));
    EXPECT_EQ(f.text(), QStringLiteral("Module0@60,1>Module1 Module1@60,4>Module3 Module2@70,4>/ Module3@80,4"));
    EXPECT_EQ(statesText(f.states.get()), QString());
    // The first path cell lies right below the start tile at (60, 1), so the expected link key is
    // read from the layout's first entry.
    f.mouse(QEvent::MouseButtonPress, centreOf({60, 2}));
    f.mouse(QEvent::MouseButtonRelease, centreOf({60, 2}));
    EXPECT_EQ(statesText(f.states.get()),
              QStringLiteral("Path(60,2,click,link=%1)").arg(f.canvas().layout().pathCells()[0].links[0].pathKey));
}

struct DropCase
{
    const char* name;
    QPointF point;
    // The dialplan's text after the drop, unchanged where the drop is refused.
    const char* dialplan;
    const char* notice;
};

class CanvasDrop : public ::testing::TestWithParam<DropCase>
{
};

// Starts a template drag in the states, drops it on the point and compares the dialplan, the
// notice, the number of writes and the state that is left.
TEST_P(CanvasDrop, PlacesOrRefuses)
{
    const DropCase& c = GetParam();
    CanvasFixture f;
    NotificationRecorder notes(f.container);
    // The template's own name and place do not matter: the new module is called Module4, the next
    // free name, and gets its cell from the drop.
    const auto change = DialplanEditorReducer::templateDragStarted(f.states.get(), f.current(), wait("Template", 0, 0));
    f.states.apply(change, f.selection);
    f.canvas().setToggleDraggingModule(true, nullptr);
    f.drop(c.point);
    EXPECT_EQ(f.text(), QString::fromLatin1(c.dialplan));
    EXPECT_EQ(notes.keys().join(QLatin1Char(' ')), QString::fromLatin1(c.notice));
    // The expected notice also tells whether the drop succeeds, so the cases need no separate
    // field for it.
    const bool added = QLatin1String(c.notice) == QLatin1String("dialplans.editor.create_module_success");
    EXPECT_EQ(f.writeCount, added ? 1 : 0);
    // After a successful drop the new module's panel opens. After a refused one the new module
    // stays pending, so it can still be placed.
    EXPECT_EQ(statesText(f.states.get()),
              added ? QStringLiteral("Module(Module4,click,0)") : QStringLiteral("New(Module4) Unavailable"));
}

// Cell (61, 5) touches Module1 at (60, 4) diagonally, and column 0 is outside the usable grid. On
// the "+" the module is linked as well as placed, in the same single write.
INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasDrop,
    ::testing::Values(DropCase{"free_cell", centreOf({90, 20}),
                               "Module0@60,1>Module1 Module1@60,4 Module2@70,4>/ Module3@80,4 Module4@90,20",
                               "dialplans.editor.create_module_success"},
                      DropCase{"blocked_cell", centreOf({61, 5}),
                               "Module0@60,1>Module1 Module1@60,4 Module2@70,4>/ Module3@80,4",
                               "dialplans.editor.invalid_placement"},
                      DropCase{"out_of_bounds", centreOf({0, 20}),
                               "Module0@60,1>Module1 Module1@60,4 Module2@70,4>/ Module3@80,4",
                               "dialplans.editor.invalid_placement"},
                      DropCase{"add_tile", centreOf({60, 7}),
                               "Module0@60,1>Module1 Module1@60,4>Module4 Module2@70,4>/ Module3@80,4 Module4@60,7",
                               "dialplans.editor.create_module_success"}),
    [](const auto& info) { return std::string(info.param.name); });

// The dragged tile held by its lower right corner and dropped over the "+", the pointer beside
// it: the module goes to the "+", as it is seen.
TEST(CanvasDrop, TheTileDroppedOverAPlusGoesToIt)
{
    CanvasFixture f;
    NotificationRecorder notes(f.container);
    f.states.apply(DialplanEditorReducer::templateDragStarted(f.states.get(), f.current(), wait("Template", 0, 0)),
                   f.selection);
    f.canvas().setToggleDraggingModule(true, nullptr);
    const QPoint hotSpot(60, 60);
    // The tile's corner is 8 px into cell (60, 7), so the tile covers most of the "+", while the
    // pointer at (3908, 516) is already in cell (61, 8).
    const QPointF pointer = QPointF(60 * 64 + 8, 7 * 64 + 8) + hotSpot;
    ASSERT_NE(f.canvas().layout().hitAt(pointer).kind, HitKind::AddTile) << "the pointer is beside the +";
    f.drop(pointer, hotSpot);
    EXPECT_EQ(notes.keys().join(QLatin1Char(' ')), QStringLiteral("dialplans.editor.create_module_success"));
    EXPECT_EQ(f.text(),
              QStringLiteral("Module0@60,1>Module1 Module1@60,4>Module4 Module2@70,4>/ Module3@80,4 Module4@60,7"));
}

TEST(CanvasMenu, FavouritesTwiceRestoresTheFlag)
{
    CanvasFixture f;
    const auto triggerFavourite = [&] {
        // Built anew for each use from the current record, since the first click replaces the
        // module's data.
        ui::ActionMenu* menu = f.canvas().buildContextMenu(f.current().modules[3]);
        // The favourite entry is the last of three; the count is asserted because the entry is
        // picked by its index.
        ASSERT_EQ(menu->entries().size(), 3);
        menu->entries()[2]->click();
        // The test owns the menu it asked for and deletes it.
        delete menu;
    };
    triggerFavourite();
    EXPECT_TRUE(f.current().modules[3]->shared);
    triggerFavourite();
    EXPECT_FALSE(f.current().modules[3]->shared);
    EXPECT_EQ(f.writeCount, 2);
}

TEST(CanvasMenu, DeletingAModuleTwoOthersLeadToUnlinksBoth)
{
    EnglishTable english;
    CanvasFixture f({startAt(60, 1, "Module1"), wait("Module1", 60, 4, "Module3"),
                     dayNight("Module2", 70, 4, "Module3"), hangup("Module3", 64, 10)});
    // Opens Module3's panel first, so the end of the test can show that deleting the module closes
    // it.
    f.states.apply(DialplanEditorReducer::clickModule({}, f.current(), f.current().modules[3]), f.selection);
    auto* dialog = ui::DialplanEditorDialogs::moduleDeleteConfirmation(f.container, f.current().modules[3], &f.editor);
    EXPECT_EQ(ui::DialplanEditorDialogs::moduleDeleteMessage(*f.current().modules[3]),
              getTranslation(QStringLiteral("shared.confirm_delete_of")) + QStringLiteral(" Hang up"));
    // Turns null if the dialog deletes itself on closing, so the last check is valid whether it
    // was deleted or just hidden.
    QPointer<QDialog> alive(dialog);
    dialog->show();
    const auto actions = dialog->findChildren<ui::LabeledActionButton*>();
    // The dialog offers one action, the deletion; asserted because the click below takes the first
    // button.
    ASSERT_EQ(actions.size(), 1);
    QAbstractButton* action = actions.front();
    action->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.text(), QStringLiteral("Module0@60,1>Module1 Module1@60,4 Module2@70,4>/"));
    // The removal and the clearing of both links are one write.
    EXPECT_EQ(f.writeCount, 1);
    EXPECT_TRUE(f.states.get().isEmpty()) << "the module panel closes";
    EXPECT_TRUE(!alive || !alive->isVisible());
}

TEST(EditorOpening, NewDialplanIsLaidOutAndWrittenFirst)
{
    ConsoleCapture quiet;
    state::Container container;
    setDocument(container, {});
    auto& dialplans = container.get(dialplansControllerProvider);
    const auto created = dialplans.addNewDialplan(QStringLiteral("New"));
    ASSERT_TRUE(created);
    int writes = 0;
    // Attached after the dialplan was created, so only what opening the editor writes is counted.
    auto s = container.get(accountConfigControllerProvider).listen([&] { ++writes; });
    QWidget window;
    window.resize(800, 600);
    auto* dialog = ui::DialplanEditorOpener::openDialplanEditor(container, *created, &window);
    // The start module of a new dialplan lies outside the grid, so opening moves it to (60, 1) and
    // writes that once.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(placesText(dialplans.getDialplan(created->name)->modules), QStringLiteral("Module0 60,1"));
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();

    // A dialplan laid out inside the grid opens unchanged.
    const auto laidOut = dialplans.getDialplan(created->name);
    // prepare does the layout step without a dialog; for a dialplan already in the grid it must
    // neither write nor change anything.
    ui::DialplanEditorOpener::prepare(container, *laidOut);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(dialplans.getDialplan(created->name), laidOut);
}

TEST(EditorOverlay, ShowsTheChoiceBadgeAndCancels)
{
    EnglishTable english;
    auto menu = std::make_shared<RAIModule>(QStringLiteral("Module1"), 60, 4);
    menu->allChoices = {{QString(), QStringLiteral("1"), QString()}, {QString(), QStringLiteral("2"), QString()}};
    CanvasFixture f({startAt(60, 1, "Module1"), menu});
    auto* helper = f.editor.helper();
    EXPECT_TRUE(helper->shownKind().isEmpty());
    EXPECT_FALSE(helper->isVisible());
    // Begins a link from the menu's second choice, so the badge has to show that choice and not
    // the first one.
    f.states.apply(DialplanEditorReducer::startLink(f.states.get(), QStringLiteral("Module1"), QStringLiteral("2")),
                   f.selection);
    EXPECT_EQ(helper->shownKind(), QStringLiteral("bound"));
    EXPECT_TRUE(helper->isVisible());
    ASSERT_TRUE(helper->badge());
    EXPECT_EQ(helper->badge()->text, QStringLiteral("2"));
    EXPECT_EQ(helper->firstLine(), getTranslation(QStringLiteral("dialplans.editor.select_module_to_bound")));
    static_cast<QAbstractButton*>(helper->cancelButton())->click();
    EXPECT_TRUE(f.states.get().isEmpty());
    EXPECT_FALSE(helper->isVisible());

    // A pending new module has no output to show, so the badge gives way to a tile that can be
    // dragged.
    f.states.apply(DialplanEditorReducer::clickTemplate(f.states.get(), f.current(), wait("T", 0, 0)), f.selection);
    EXPECT_EQ(helper->shownKind(), QStringLiteral("new"));
    EXPECT_FALSE(helper->badge());
    EXPECT_EQ(helper->firstLine(), QStringLiteral("New : Wait"));
    EXPECT_TRUE(helper->dragTile()->isVisibleTo(helper));
}

// Whoever places things beside the overlay learns each change of what it shows in the editor:
// when it comes, when it changes its form, when the editor's width moves it, and when it goes.
TEST(EditorOverlay, SignalsWhatItShowsInTheEditor)
{
    EnglishTable english;
    CanvasFixture f;
    auto* helper = f.editor.helper();
    QRegion told;
    int emitted = 0;
    // Records the region at the moment of the signal. If the signal came before the overlay had
    // its final shape, the recorded region would differ from the one read afterwards.
    QObject::connect(helper, &ui::DialplanEditorHelperUI::shownRegionChanged, helper, [&] {
        ++emitted;
        told = helper->isHidden() ? QRegion() : helper->shownRegion().translated(helper->pos());
    });
    // The overlay's region is shifted by its position, so it is in the editor's coordinates and
    // also changes when the overlay merely moves.
    const auto shown = [&] { return helper->isHidden() ? QRegion() : helper->shownRegion().translated(helper->pos()); };
    // The steps build on each other and must run in this order; the last one needs an overlay that
    // is still shown.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"link",
         [&] {
             f.states.apply(
                 DialplanEditorReducer::startLink(f.states.get(), QStringLiteral("Module2"), QStringLiteral("onTrue")),
                 f.selection);
         }},
        {"new module",
         [&] {
             // The link is cancelled within the same step, so the region is compared between the
             // two forms of the overlay and not with a hidden one.
             f.states.apply(DialplanEditorReducer::cancelSelection(f.states.get()), f.selection);
             f.states.apply(DialplanEditorReducer::clickTemplate(f.states.get(), f.current(), wait("T", 0, 0)),
                            f.selection);
         }},
        {"narrower editor", [&] { f.editor.resize(1280, 800); }},
        {"cancelled", [&] { static_cast<QAbstractButton*>(helper->cancelButton())->click(); }},
    };
    for (const auto& [what, step] : steps) {
        const int before = emitted;
        const QRegion was = shown();
        step();
        QCoreApplication::processEvents();
        // A step that changes nothing would make the checks on the signal meaningless, so the test
        // stops there.
        ASSERT_NE(shown(), was) << what;
        EXPECT_GT(emitted, before) << what;
        EXPECT_EQ(told, shown()) << what;
    }
    EXPECT_TRUE(told.isEmpty()) << "gone";
}

// The overlay sizes itself to its two lines, for a pending module and for a pending link:
// whole lines in a wide editor, wrapped lines in a narrow one, never taller than the box that
// shows them.
TEST(EditorOverlay, FitsBothLinesOfWhatItWaitsFor)
{
    EnglishTable english;
    CanvasFixture f;
    auto* helper = f.editor.helper();
    // Finds the label by its text, because the overlay gives its lines as strings only; null when
    // no label shows exactly that text.
    const auto lineShowing = [&](const QString& text) -> QLabel* {
        for (QLabel* l : helper->findChildren<QLabel*>())
            if (l->text() == text)
                return l;
        return nullptr;
    };
    // Functions and not ready-made changes, because each change must be computed from the states
    // as they are after the cancelling below.
    const std::function<DialplanEditorChange()> waits[] = {
        [&] { return DialplanEditorReducer::clickTemplate(f.states.get(), f.current(), wait("T", 0, 0)); },
        [&] {
            return DialplanEditorReducer::startLink(f.states.get(), QStringLiteral("Module2"),
                                                    QStringLiteral("onTrue"));
        },
    };
    for (const auto& waitFor : waits) {
        f.states.apply(DialplanEditorReducer::cancelSelection(f.states.get()), f.selection);
        f.states.apply(waitFor(), f.selection);
        const QString kind = helper->shownKind();
        ASSERT_FALSE(kind.isEmpty());
        // 1920 leaves room for whole lines; 420 forces the overlay to wrap and to grow taller.
        for (int width : {1920, 420}) {
            f.editor.resize(width, 800);
            QCoreApplication::processEvents();
            EXPECT_TRUE(f.editor.rect().contains(helper->geometry())) << qPrintable(kind) << ", width " << width;
            for (const QString& text : {helper->firstLine(), helper->secondLine()}) {
                QLabel* line = lineShowing(text);
                ASSERT_TRUE(line) << qPrintable(text);
                const QString where =
                    kind + QStringLiteral(", ") + text + QStringLiteral(", width ") + QString::number(width);
                // heightForWidth is the height the text needs when wrapped at the label's present
                // width, so a smaller label would cut off its last line.
                EXPECT_GE(line->height(), line->heightForWidth(line->width())) << qPrintable(where);
                // Put into the overlay's coordinates, because the label may sit inside a nested
                // box; the check against that direct parent follows.
                const QRect inHelper(line->mapTo(helper, QPoint(0, 0)), line->size());
                EXPECT_TRUE(helper->rect().contains(inHelper)) << qPrintable(where);
                EXPECT_TRUE(line->parentWidget()->rect().contains(line->geometry())) << qPrintable(where);
                const int oneLine = line->fontMetrics().lineSpacing();
                if (width == 1920) {
                    // Less than two line spacings leaves room for margins but not for a second
                    // line of text.
                    EXPECT_LT(line->height(), 2 * oneLine) << "one line when there is room: " << qPrintable(where);
                } else if (text == helper->secondLine()) {
                    // Only the second line must wrap at this width; the first may be short enough
                    // to stay whole.
                    EXPECT_GE(line->height(), 2 * oneLine) << "wrapped when narrow: " << qPrintable(where);
                }
            }
        }
    }
    EXPECT_EQ(helper->shownKind(), QStringLiteral("bound")) << "both kinds were seen";
}

} // namespace
} // namespace halix
