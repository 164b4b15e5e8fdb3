/*
 * Decides where a module may stand on the grid and which unlinked outputs show a "+" tile. Both
 * rest on a count per cell of what makes it unavailable, against which the cells a module would
 * hold are tested. A single check builds the count from the other modules, while the tile pass
 * builds it once and swaps one module at a time.
 */
#include "utils/dialplan/editor/DialplanEditorPlacement.h"

#include "models/dialplan/DialplanValueRef.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "utils/dialplan/DialplanMatrix.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"

#include <cmath>
#include <vector>

namespace halix {

namespace {

// Per grid cell, how many modules make it unavailable (their cell, its neighbours, their
// reserved cells). Adding and taking away a module are exact inverses.
class UnavailableCells
{
public:
    // A cell listed twice counts twice, so taking a module away needs the same module state that
    // was added.
    void add(const DialplanModule& module, int delta)
    {
        for (const DialplanCell& c : DialplanMatrixUtils::getUnavailablePositions(module)) {
            if (DialplanCells::isInside(c))
                m_count[DialplanCells::index(c.x(), c.y())] += delta;
        }
    }

    bool contains(DialplanCell c) const
    {
        return DialplanCells::isInside(c) && m_count[DialplanCells::index(c.x(), c.y())] > 0;
    }

    // Every cell `module` holds at `cell` is free.
    bool fits(const DialplanModule& module, DialplanCell cell) const
    {
        for (const DialplanCell& c : DialplanMatrixUtils::getHeldPositions(module, cell)) {
            if (contains(c))
                return false;
        }
        return true;
    }

private:
    std::vector<int> m_count = std::vector<int>(DialplanCells::kColumns * DialplanCells::kRows, 0);
};

// `module` with its output `key` leading to `target`.
ModulePtr linkedCopy(const ModulePtr& module, const QString& key, const QString& target)
{
    Dialplan alone;
    alone.modules = {module};
    DialplanValueRef ref(alone);
    // The link is made in a temporary dialplan holding this module alone, and the result is read
    // back from there.
    module->setNext(ref, key, target);
    return ref.dialplan()->modules.front();
}

} // namespace

DialplanCell DialplanEditorPlacement::cellOfTile(QPointF topLeft)
{
    const double half = kCellSize / 2.0;
    // With a left edge at 100, floor(132 / 64) gives column 2. Flooring keeps a tile left of the
    // grid outside: -40 gives floor(-8 / 64) = -1, where truncation would give 0.
    return {int(std::floor((topLeft.x() + half) / kCellSize)), int(std::floor((topLeft.y() + half) / kCellSize))};
}

bool DialplanEditorPlacement::isInsideGrid(const DialplanModule& module, DialplanCell cell)
{
    if (cell.x() < 1 || cell.x() >= DialplanCells::kColumns || cell.y() < 1 || cell.y() >= DialplanCells::kRows)
        return false;
    for (const DialplanCell& c : DialplanMatrixUtils::getHeldPositions(module, cell)) {
        if (!DialplanCells::isInside(c))
            return false;
    }
    return true;
}

bool DialplanEditorPlacement::isBlocked(const QList<ModulePtr>& modules, const DialplanModule& module,
                                        DialplanCell cell)
{
    UnavailableCells others;
    for (const ModulePtr& m : modules) {
        // Matching by name keeps a changed copy of a module from being blocked by its own entry in
        // the list.
        if (m->name != module.name)
            others.add(*m, 1);
    }
    return !others.fits(module, cell);
}

PlacementRefusal DialplanEditorPlacement::check(const QList<ModulePtr>& modules, const DialplanModule& module,
                                                DialplanCell cell, bool checkBlocked)
{
    // Bounds need their own test, because the blocked test treats cells outside the grid as free.
    if (!isInsideGrid(module, cell))
        return PlacementRefusal::OutsideGrid;
    if (checkBlocked && isBlocked(modules, module, cell))
        return PlacementRefusal::Blocked;
    return PlacementRefusal::None;
}

QList<DialplanEditorPlacement::AddTile> DialplanEditorPlacement::addModuleTiles(const QList<ModulePtr>& modules,
                                                                                const QString& moving)
{
    const auto isMoving = [&](const ModulePtr& m) { return !moving.isEmpty() && m->name == moving; };
    UnavailableCells unavailable;
    for (const ModulePtr& m : modules) {
        if (!isMoving(m))
            unavailable.add(*m, 1);
    }
    // A module of one output holds at most what a classic module with its output unlinked holds.
    WaitModule probe;
    probe.name = QStringLiteral("+");
    QList<AddTile> out;
    for (const ModulePtr& module : modules) {
        // The moving module counts for its own tiles only.
        const int counted = isMoving(module) ? 0 : 1;
        for (const DialplanAddModuleTile& tile : DialplanModuleLayout::getAddModuleTiles(*module)) {
            const DialplanCell cell = DialplanMatrixUtils::cellAt(tile.x, tile.y);
            bool shown = false;
            if (isInsideGrid(probe, cell)) {
                // The module as it is once this output leads to the probe.
                const ModulePtr linked = linkedCopy(module, tile.outputKey, probe.name);
                // A module reserves the cells of its own "+" tiles, so the tile would block itself
                // if the module were not swapped for its linked form. The counts are restored
                // afterwards because the next tile starts from them.
                unavailable.add(*module, -counted);
                unavailable.add(*linked, 1);
                shown = unavailable.fits(probe, cell);
                unavailable.add(*linked, -1);
                unavailable.add(*module, counted);
            }
            // Tiles that do not fit are returned too, so callers must look at the flag before
            // drawing.
            out.append({tile, shown});
        }
    }
    return out;
}

} // namespace halix
