// The "+" tiles of the editor: one is shown only where a module can go and be linked, a module
// placed from one never stands on the cells another module holds or reserves, and modules are
// hit above the tiles. Every unlinked output keeps its badge and its stub, "+" shown or not.
// Walked over the layouts where "+" tiles were seen covering modules or refusing every drop, or
// outputs vanishing with their "+", and over every module type as the last of a chain.
#include "EditorStatesText.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanValueRef.h"
#include "models/dialplan/Dialplans.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/module/conditional/rai/RAIModule.h"
#include "support/ConsoleCapture.h"
#include "support/Fixtures.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"
#include "utils/dialplan/editor/DialplanEditorLayout.h"
#include "utils/dialplan/editor/DialplanEditorStateList.h"
#include "utils/dialplan/editor/ModuleCategory.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

namespace halix {
namespace {

using namespace test;
using R = DialplanEditorReducer;
using L = DialplanEditorStateList;

const QString kInvalidPlacement = QStringLiteral("dialplans.editor.invalid_placement");

struct Layout
{
    QString name;
    QList<ModulePtr> modules;
};

QList<Dialplan> fixtureDialplans(const char* file)
{
    return Dialplans::fromJson(readFixtureJson(QString::fromLatin1(file))).allDialPlans;
}

ModulePtr findIn(const QList<ModulePtr>& modules, const QString& name)
{
    for (const ModulePtr& m : modules)
        if (m->name == name)
            return m;
    return nullptr;
}

// `module` at (60, 7), named Module2, with every output that names a module of `names` unlinked.
ModulePtr lastOfChain(const ModulePtr& module, const QStringList& names)
{
    Dialplan d;
    d.modules = {module->withName(QStringLiteral("Module2"))->withPosition(60, 7)};
    DialplanValueRef ref(d);
    for (const QString& name : names)
        ref.dialplan()->modules.front()->removeNext(ref, name);
    return ref.dialplan()->modules.front();
}

Dialplan changed(const DialplanEditorChange& change)
{
    if (!change.dialplan)
        throw std::runtime_error("the change was refused");
    return *change.dialplan;
}

// The layouts where an output whose "+" has no room vanished from the canvas: the sample site's
// VIP condition with its false link deleted, a chain with its middle module deleted, a voice menu
// (keys 1 and 2 and a time-out) over a module three to six rows below its "+" row.
QList<Layout> withheldPlusLayouts()
{
    QList<Layout> out;
    const json::Json site = readFixtureJson(QStringLiteral("sample-site/pbx-config.json"));
    for (const Dialplan& d : Dialplans::fromJson(site["dialPlans"]).allDialPlans) {
        if (d.label == QLatin1String("Macro VIP"))
            out.append({QStringLiteral("Macro VIP, false link deleted"),
                        changed(R::deleteLink({}, d, QStringLiteral("Module1"), QStringLiteral("Module3"))).modules});
    }
    if (out.isEmpty())
        throw std::runtime_error("no Macro VIP dialplan in the sample site");

    const Dialplan chain = dialplan("DialPlan1", {startAt(60, 1, "Module1"), wait("Module1", 60, 4, "Module2"),
                                                  wait("Module2", 60, 7, "Module3"), hangup("Module3", 60, 10)});
    out.append({QStringLiteral("Chain, middle module deleted"),
                changed(R::deleteModule({}, chain, QStringLiteral("Module2"))).modules});

    auto menu = std::make_shared<RAIModule>(QStringLiteral("Module1"), 60, 4);
    menu->allChoices = {{{}, QStringLiteral("1"), {}}, {{}, QStringLiteral("2"), {}}};
    menu->timeout = 15;
    for (int y = 9; y <= 12; ++y)
        out.append({QStringLiteral("Voice menu, a wait at 60,%1").arg(y),
                    {startAt(60, 1, "Module1"), menu, wait("Module2", 60, y)}});
    return out;
}

// The dialplans where "+" tiles covered modules or refused every drop or outputs vanished with
// their "+", the dialplan of every module type three rows apart, and every module type (its
// template, and as the all-types dialplan configures it, unlinked) last of a chain below the
// start and a wait. Each with a spare wait far from the rest, to be dragged onto the "+" tiles.
QList<Layout> layouts()
{
    QList<Layout> out;
    for (const Dialplan& d : fixtureDialplans("dialplan/plus_tiles.json"))
        out.append({d.label, d.modules});
    out.append(withheldPlusLayouts());
    const Dialplan allTypes = fixtureDialplans("dialplan/all_module_types.json").front();
    out.append({allTypes.label, allTypes.modules});
    QStringList names;
    for (const ModulePtr& m : allTypes.modules)
        names.append(m->name);
    const auto chain = [&](const QString& what, const ModulePtr& last) {
        out.append({what, {startAt(60, 1, "Module1"), wait("Module1", 60, 4, "Module2"), lastOfChain(last, names)}});
    };
    for (const ModuleTypeEntry& entry : moduleTypeTable())
        if (entry.kind != ModuleKind::Start)
            chain(entry.code + QStringLiteral(" template"), entry.makeTemplate());
    for (const ModulePtr& m : allTypes.modules)
        if (m->kind() != ModuleKind::Start)
            chain(m->moduleType() + QStringLiteral(" as configured"), m);
    for (Layout& l : out)
        l.modules.append(wait("Module99", 100, 80));
    return out;
}

// Every template of the drawer.
QList<ModulePtr> templates()
{
    QList<ModulePtr> out;
    for (const ModuleCategory& c : ModuleCategory::all(true))
        out.append(c.modules);
    return out;
}

// A module of one output, or of none.
bool isSingleOutput(const DialplanModule& m)
{
    return m.kind() == ModuleKind::Classic || m.kind() == ModuleKind::OnlyOut;
}

// The cells the grid blocks for a module: its own, the one below it (but for a terminal module),
// its reserved cells and the cells of its "+" tiles.
QList<DialplanCell> heldCells(const DialplanModule& m)
{
    const DialplanCell c = DialplanMatrixUtils::moduleCell(m);
    QList<DialplanCell> out{c};
    if (m.kind() != ModuleKind::OnlyOut)
        out.append({c.x(), c.y() + 1});
    out.append(DialplanModuleLayout::getUnavailablePositions(m, c));
    for (const DialplanAddModuleTile& t : DialplanModuleLayout::getAddModuleTiles(m))
        out.append(DialplanMatrixUtils::cellAt(t.x, t.y));
    return out;
}

QString cellText(DialplanCell c)
{
    return QStringLiteral("%1,%2").arg(c.x()).arg(c.y());
}

QString tileText(const DialplanAddModuleTile& t)
{
    return QStringLiteral("+ of %1.%2 at %3")
        .arg(t.moduleName, t.outputKey, cellText(DialplanMatrixUtils::cellAt(t.x, t.y)));
}

QString cellsText(const QList<DialplanPathPosition>& positions)
{
    QStringList out;
    for (const DialplanPathPosition& p : positions)
        out.append(cellText(p.point));
    return out.join(QLatin1Char(' '));
}

// The stub drawn for a module's unlinked output, or none.
const DialplanPath* stubOf(const DialplanEditorLayout& layout, const QString& module, const QString& key)
{
    for (const DialplanPath& p : layout.matrix().paths)
        if (!p.nextModule && p.module->name == module && p.outputKey == key)
            return &p;
    return nullptr;
}

// The badge of a module's unlinked output is drawn in that cell.
bool hasBadge(const DialplanEditorLayout& layout, DialplanCell cell, const QString& module, const QString& key,
              const OutputIndicator& badge)
{
    const int i = layout.pathCellAt(cell);
    if (i < 0)
        return false;
    for (const DialplanLink& l : layout.pathCells()[i].links)
        if (l.moduleName == module && l.outputKey == key && !l.nextModuleName && l.startOutputIndicator == badge)
            return true;
    return false;
}

// The outputs (module.key) whose path to a module is a grey default path.
QSet<QString> greyLinks(const DialplanEditorLayout& layout)
{
    QSet<QString> out;
    for (const DialplanPath& p : layout.matrix().paths)
        if (p.nextModule && p.generateDefaultPath)
            out.insert(p.module->name + QLatin1Char('.') + p.outputKey);
    return out;
}

// Nothing the canvas shows of one module stands on another: no module's cells meet the cells
// another holds or reserves, nor its tile another's tile, bar or label; no stub runs through a
// module.
void expectModuleClear(const QList<ModulePtr>& modules, const DialplanEditorLayout& layout, const QString& placed,
                       const QString& where)
{
    const ModulePtr p = findIn(modules, placed);
    ASSERT_TRUE(p) << qPrintable(where);
    const DialplanCell pc = DialplanMatrixUtils::moduleCell(*p);
    const QList<DialplanCell> held = heldCells(*p);
    const DialplanEditorLayout::ModuleItem* item = nullptr;
    for (const auto& i : layout.modules())
        if (i.module->name == placed)
            item = &i;
    ASSERT_TRUE(item);
    for (const ModulePtr& o : modules) {
        if (o->name == placed)
            continue;
        const DialplanCell oc = DialplanMatrixUtils::moduleCell(*o);
        EXPECT_FALSE(std::abs(oc.x() - pc.x()) <= 1 && std::abs(oc.y() - pc.y()) <= 1)
            << qPrintable(where) << ": next to " << qPrintable(o->name);
        for (const DialplanCell& c : heldCells(*o))
            EXPECT_FALSE(held.contains(c))
                << qPrintable(where) << ": cell " << qPrintable(cellText(c)) << " of " << qPrintable(o->name);
    }
    for (const auto& other : layout.modules()) {
        if (other.module->name == placed)
            continue;
        QList<QRectF> parts{other.tile};
        if (other.bar)
            parts.append(*other.bar);
        for (const QRectF& r : parts)
            EXPECT_FALSE(item->tile.intersects(r)) << qPrintable(where) << ": over " << qPrintable(other.module->name);
        for (const auto& mine : {item->bar, item->label}) {
            if (mine) {
                EXPECT_FALSE(mine->intersects(other.tile))
                    << qPrintable(where) << ": its bar or label over " << qPrintable(other.module->name);
            }
        }
    }
    // (A key reading's or simple queue's stub starts on its own module.)
    for (const DialplanPath& path : layout.matrix().paths) {
        if (path.nextModule)
            continue;
        for (const DialplanPathPosition& pos : path.positions)
            for (const ModulePtr& m : modules)
                EXPECT_TRUE(m->name == path.module->name || pos.point != DialplanMatrixUtils::moduleCell(*m))
                    << qPrintable(where) << ": the stub of " << qPrintable(path.module->name) << "."
                    << qPrintable(path.outputKey) << " runs into " << qPrintable(m->name);
    }
}

// The ways a module comes under the output of a "+" tile.
enum class Way { DropOnTile, ClickTileWithModuleWaiting, PickForWaitingOutput, DragExisting };

const char* wayName(Way way)
{
    switch (way) {
    case Way::DropOnTile:
        return "dropped on the +";
    case Way::ClickTileWithModuleWaiting:
        return "+ clicked with a module waiting";
    case Way::PickForWaitingOutput:
        return "picked in the drawer for the output";
    case Way::DragExisting:
        return "existing module dragged over the +";
    }
    return "";
}

struct Placed
{
    DialplanEditorChange change;
    QString name; // of the module placed
};

Placed place(Way way, const Dialplan& d, const DialplanAddModuleTile& tile, const ModulePtr& templ)
{
    const DialplanValueRef ref(d);
    const ModulePtr named = templ->withName(DialplanModuleUtils::findNewModuleName(ref));
    const auto waiting = L::addState<SelectNewModuleDES>({}, std::make_shared<const SelectNewModuleDES>(named));
    switch (way) {
    case Way::DropOnTile:
        return {R::dropOnAddTile(waiting, d, tile, named), named->name};
    case Way::ClickTileWithModuleWaiting:
        return {R::clickAddTile(waiting, d, tile), named->name};
    case Way::PickForWaitingOutput:
        return {R::clickTemplate(L::addState<SelectBoundModuleDES>(
                                     {}, std::make_shared<const SelectBoundModuleDES>(tile.moduleName, tile.outputKey)),
                                 d, templ),
                named->name};
    case Way::DragExisting:
        return {R::dragOverAddTile({}, d, tile, findIn(d.modules, QStringLiteral("Module99"))),
                QStringLiteral("Module99")};
    }
    return {};
}

// Accepted: the output leads to the module, which stands clear of every other module, and no
// path that was drawn in its colour turns grey, the new link's neither. Refused: the warning,
// and the dialplan as it was.
void expectAcceptedClearOrRefused(const DialplanEditorLayout& before, const DialplanAddModuleTile& tile,
                                  const Placed& placed, const QString& where, bool mustAccept)
{
    const DialplanEditorChange& c = placed.change;
    if (!c.dialplan) {
        EXPECT_FALSE(mustAccept) << qPrintable(where) << " refused: " << qPrintable(noticesText(c.notices));
        EXPECT_EQ(noticesText(c.notices), QStringLiteral("warning:") + kInvalidPlacement) << qPrintable(where);
        return;
    }
    const QList<ModulePtr>& after = c.dialplan->modules;
    const ModulePtr source = findIn(after, tile.moduleName);
    ASSERT_TRUE(source) << qPrintable(where);
    EXPECT_TRUE(source->hasNext(placed.name)) << qPrintable(where);
    const DialplanEditorLayout drawn = DialplanEditorLayout::build(after);
    expectModuleClear(after, drawn, placed.name, where);
    QSet<QString> grey = greyLinks(drawn);
    grey.subtract(greyLinks(before));
    EXPECT_TRUE(grey.isEmpty()) << qPrintable(where) << ": grey " << qPrintable(QStringList(grey.values()).join(' '));
}

class PlusTiles : public ::testing::Test
{
protected:
    ConsoleCapture quiet; // the router's lines
};

// A "+" shown stands on a free cell: on no module, bar or other "+", at the end of its stub.
TEST_F(PlusTiles, ShownOnlyOnAFreeCellEachWithItsStub)
{
    int shown = 0, hidden = 0;
    for (const Layout& l : layouts()) {
        const DialplanEditorLayout drawn = DialplanEditorLayout::build(l.modules);
        QSet<QString> cells;
        for (const auto& add : drawn.addTiles()) {
            const QString where = l.name + QStringLiteral(", ") + tileText(add.tile);
            EXPECT_FALSE(cells.contains(cellText(DialplanMatrixUtils::cellAt(add.tile.x, add.tile.y))))
                << qPrintable(where) << ": two outputs on one +";
            cells.insert(cellText(DialplanMatrixUtils::cellAt(add.tile.x, add.tile.y)));
            for (const auto& m : drawn.modules()) {
                EXPECT_FALSE(add.rect.intersects(m.tile))
                    << qPrintable(where) << " over " << qPrintable(m.module->name);
                if (m.bar) {
                    EXPECT_FALSE(add.rect.intersects(*m.bar))
                        << qPrintable(where) << " under the bar of " << qPrintable(m.module->name);
                }
            }
            const DialplanPath* stub = stubOf(drawn, add.tile.moduleName, add.tile.outputKey);
            const DialplanCell cell = DialplanMatrixUtils::cellAt(add.tile.x, add.tile.y);
            EXPECT_TRUE(stub && !stub->positions.isEmpty() &&
                        stub->positions.back().point == DialplanCell(cell.x(), cell.y() - 1))
                << qPrintable(where) << ": its stub does not reach it";
        }
        qsizetype all = 0;
        for (const ModulePtr& m : l.modules)
            all += DialplanModuleLayout::getAddModuleTiles(*m).size();
        shown += int(drawn.addTiles().size());
        hidden += int(all - drawn.addTiles().size());
    }
    EXPECT_GT(shown, 100);
    EXPECT_GT(hidden, 10);
}

// Every unlinked output is on the canvas, its "+" shown or not: its stub runs from its start cell,
// a cell of its module's own, with its badge there, up to the cell above its "+" or up to the
// first cell another module holds or reserves, never onto it.
TEST_F(PlusTiles, EveryUnlinkedOutputKeepsItsBadgeAndItsStubOnFreeCells)
{
    int withheld = 0, badges = 0, cut = 0;
    for (const Layout& l : layouts()) {
        const DialplanEditorLayout drawn = DialplanEditorLayout::build(l.modules);
        for (const ModulePtr& m : l.modules) {
            QList<DialplanCell> others;
            for (const ModulePtr& o : l.modules)
                if (o != m)
                    others.append(heldCells(*o));
            for (const DialplanPath& whole :
                 DialplanModuleLayout::generateAddModuleTilesPaths(m, drawn.matrix().cells)) {
                const QString where = l.name + QStringLiteral(", ") + m->name + QLatin1Char('.') + whole.outputKey;
                ASSERT_FALSE(whole.positions.isEmpty()) << qPrintable(where);
                const DialplanPath* stub = stubOf(drawn, m->name, whole.outputKey);
                if (!stub || stub->positions.isEmpty()) {
                    ADD_FAILURE() << qPrintable(where) << ": not on the canvas";
                    continue;
                }
                // Its start cell is its module's own, then it runs up to the first cell another
                // module holds.
                const DialplanPathPosition& start = whole.positions.front();
                EXPECT_TRUE(!start.isFirst || heldCells(*m).contains(start.point))
                    << qPrintable(where) << ": starts on " << qPrintable(cellText(start.point));
                qsizetype free = start.isFirst ? 1 : 0;
                while (free < whole.positions.size() && !others.contains(whole.positions[free].point))
                    ++free;
                EXPECT_EQ(cellsText(stub->positions), cellsText(whole.positions.first(free))) << qPrintable(where);
                if (whole.startOutputIndicator && start.isFirst) {
                    EXPECT_TRUE(hasBadge(drawn, start.point, m->name, whole.outputKey, *whole.startOutputIndicator))
                        << qPrintable(where) << ": no badge";
                    badges += 1;
                }
                cut += free < whole.positions.size() ? 1 : 0;
                withheld += std::none_of(drawn.addTiles().begin(), drawn.addTiles().end(), [&](const auto& add) {
                    return add.tile.moduleName == m->name && add.tile.outputKey == whole.outputKey;
                });
            }
        }
    }
    EXPECT_GT(withheld, 20);
    EXPECT_GT(badges, 60);
    EXPECT_GT(cut, 0);
}

// Every "+" shown takes a module of one output whichever way it comes, and the module stands
// clear of the others; so does every "+" shown once a module was dropped on one.
TEST_F(PlusTiles, EveryShownPlusTakesAModuleOfOneOutput)
{
    const ModulePtr one = wait("", 0, 0);
    int accepted = 0;
    const auto dropOnEveryPlus = [&](const Dialplan& d, const QString& name) {
        const DialplanEditorLayout before = DialplanEditorLayout::build(d.modules);
        for (const auto& add : before.addTiles()) {
            const Placed placed = place(Way::DropOnTile, d, add.tile, one);
            expectAcceptedClearOrRefused(before, add.tile, placed,
                                         name + QStringLiteral(", then ") + tileText(add.tile), true);
        }
    };
    for (const Layout& l : layouts()) {
        const Dialplan d = dialplan("DialPlan1", l.modules);
        const DialplanEditorLayout before = DialplanEditorLayout::build(l.modules);
        for (const auto& add : before.addTiles()) {
            for (Way way :
                 {Way::DropOnTile, Way::ClickTileWithModuleWaiting, Way::PickForWaitingOutput, Way::DragExisting}) {
                if (way == Way::DragExisting && add.tile.moduleName == QLatin1String("Module99"))
                    continue;
                const QString where = l.name + QStringLiteral(", ") + tileText(add.tile) + QStringLiteral(", ") +
                                      QLatin1String(wayName(way));
                const Placed placed = place(way, d, add.tile, one);
                // The drawer's pick places the module where the output's own rule puts it, which
                // for a key reading or a simple queue with one output is not its "+".
                bool onTheTile = true;
                if (placed.change.dialplan) {
                    const ModulePtr m = findIn(placed.change.dialplan->modules, placed.name);
                    onTheTile =
                        m && DialplanMatrixUtils::moduleCell(*m) == DialplanMatrixUtils::cellAt(add.tile.x, add.tile.y);
                    accepted += 1;
                }
                ASSERT_NO_FATAL_FAILURE(
                    expectAcceptedClearOrRefused(before, add.tile, placed, where, way != Way::PickForWaitingOutput));
                EXPECT_TRUE(onTheTile || way == Way::PickForWaitingOutput) << qPrintable(where);
                if (way == Way::DropOnTile && placed.change.dialplan) {
                    ASSERT_NO_FATAL_FAILURE(dropOnEveryPlus(*placed.change.dialplan, where));
                }
            }
        }
    }
    EXPECT_GT(accepted, 400);
}

// A module of any type dropped on a "+" shown is placed clear of the others, or refused with
// the warning when it does not fit there.
TEST_F(PlusTiles, AModuleThatDoesNotFitIsRefusedAndChangesNothing)
{
    int refused = 0, accepted = 0;
    const QList<ModulePtr> all = templates();
    for (const Layout& l : layouts()) {
        const Dialplan d = dialplan("DialPlan1", l.modules);
        const DialplanEditorLayout before = DialplanEditorLayout::build(l.modules);
        for (const auto& add : before.addTiles()) {
            for (const ModulePtr& templ : all) {
                const QString where = l.name + QStringLiteral(", ") + tileText(add.tile) + QStringLiteral(", ") +
                                      templ->moduleType() + QStringLiteral(" dropped");
                const Placed placed = place(Way::DropOnTile, d, add.tile, templ);
                ASSERT_NO_FATAL_FAILURE(
                    expectAcceptedClearOrRefused(before, add.tile, placed, where, isSingleOutput(*templ)));
                (placed.change.dialplan ? accepted : refused) += 1;
            }
        }
    }
    EXPECT_GT(refused, 50);
    EXPECT_GT(accepted, 1000);
}

} // namespace
} // namespace halix
