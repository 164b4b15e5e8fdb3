#pragma once

// Where a dragged or dropped module lands on the editor grid, and whether it may stand there.

#include "utils/dialplan/DialplanPath.h"

#include <QPointF>

namespace halix {

enum class PlacementRefusal {
    None,        // the module may stand there
    OutsideGrid, // the cell lies outside columns 1-119 or rows 1-99, or a reserved cell leaves the grid
    Blocked,     // the cell or a reserved cell touches another module
};

class DialplanEditorPlacement
{
public:
    static constexpr int kCellSize = 64;
    static constexpr double kCanvasWidth = 7680;
    static constexpr double kCanvasHeight = 6400;

    // The cell under a dragged tile whose top-left corner is at `topLeft` (canvas pixels):
    // the cell holding the tile's centre.
    static DialplanCell cellOfTile(QPointF topLeft);

    // Whether `module` standing at `cell` stays inside the part of the grid that is kept as laid out.
    static bool isInsideGrid(const DialplanModule& module, DialplanCell cell);

    // The cell, or one the module reserves there, is among the cells other modules block.
    static bool isBlocked(const QList<ModulePtr>& modules, const DialplanModule& module, DialplanCell cell);

    // Bounds first, then (when `checkBlocked`) the other modules.
    static PlacementRefusal check(const QList<ModulePtr>& modules, const DialplanModule& module, DialplanCell cell,
                                  bool checkBlocked = true);
};

} // namespace halix
