#include "utils/dialplan/editor/DialplanEditorPlacement.h"

#include "utils/dialplan/DialplanMatrix.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"

#include <cmath>

namespace halix {

DialplanCell DialplanEditorPlacement::cellOfTile(QPointF topLeft)
{
    const double half = kCellSize / 2.0;
    return {int(std::floor((topLeft.x() + half) / kCellSize)), int(std::floor((topLeft.y() + half) / kCellSize))};
}

bool DialplanEditorPlacement::isInsideGrid(const DialplanModule& module, DialplanCell cell)
{
    if (cell.x() < 1 || cell.x() >= DialplanCells::kColumns || cell.y() < 1 || cell.y() >= DialplanCells::kRows)
        return false;
    for (const DialplanCell& c : DialplanModuleLayout::getUnavailablePositions(module, cell)) {
        if (!DialplanCells::isInside(c))
            return false;
    }
    return true;
}

bool DialplanEditorPlacement::isBlocked(const QList<ModulePtr>& modules, const DialplanModule& module,
                                        DialplanCell cell)
{
    DialplanCells blocked;
    for (const DialplanCell& c : DialplanMatrixUtils::getUnavailablePositions(modules, &module))
        blocked.block(c);
    if (blocked.isBlocked(cell))
        return true;
    for (const DialplanCell& c : DialplanModuleLayout::getUnavailablePositions(module, cell)) {
        if (blocked.isBlocked(c))
            return true;
    }
    return false;
}

PlacementRefusal DialplanEditorPlacement::check(const QList<ModulePtr>& modules, const DialplanModule& module,
                                                DialplanCell cell, bool checkBlocked)
{
    if (!isInsideGrid(module, cell))
        return PlacementRefusal::OutsideGrid;
    if (checkBlocked && isBlocked(modules, module, cell))
        return PlacementRefusal::Blocked;
    return PlacementRefusal::None;
}

} // namespace halix
