// The "+" tiles of the editor: one is shown only where a module can go and be linked, a module
// placed from one never stands on the cells another module holds or reserves, and modules are
// hit above the tiles. Walked over the layouts where "+" tiles were seen covering modules or
// refusing every drop, and over every module type as the last of a chain.
#include "EditorStatesText.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanValueRef.h"
#include "models/dialplan/Dialplans.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "support/ConsoleCapture.h"
#include "support/Fixtures.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"
#include "utils/dialplan/editor/DialplanEditorLayout.h"
#include "utils/dialplan/editor/DialplanEditorStateList.h"
#include "utils/dialplan/editor/ModuleCategory.h"

#include <QSet>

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

// The dialplans where "+" tiles covered modules or refused every drop, the dialplan of every
// module type three rows apart, and every module type (its template, and as the all-types
// dialplan configures it, unlinked) last of a chain below the start and a wait. Each with a
// spare wait far from the rest, to be dragged onto the "+" tiles.
QList<Layout> layouts()
{
    QList<Layout> out;
    for (const Dialplan& d : fixtureDialplans("dialplan/plus_tiles.json"))
        out.append({d.label, d.modules});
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

// A "+" shown stands on a free cell: on no module, bar or other "+", with its stub; a "+" not
// shown has no stub either.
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
        }
        int stubs = 0;
        for (const DialplanPath& p : drawn.matrix().paths)
            stubs += p.nextModule ? 0 : 1;
        EXPECT_EQ(stubs, drawn.addTiles().size()) << qPrintable(l.name);
        qsizetype all = 0;
        for (const ModulePtr& m : l.modules)
            all += DialplanModuleLayout::getAddModuleTiles(*m).size();
        shown += int(drawn.addTiles().size());
        hidden += int(all - drawn.addTiles().size());
    }
    EXPECT_GT(shown, 100);
    EXPECT_GT(hidden, 10);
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
