#pragma once

// Where a dragged or dropped module lands on the editor grid, whether it may stand there, and
// which "+" tiles the editor shows.

#include "utils/dialplan/DialplanPath.h"

#include <QPointF>

namespace halix {

enum class PlacementRefusal {
    None,        // the module may stand there
    OutsideGrid, // the cell lies outside columns 1-119 or rows 1-99, or a cell it holds leaves the grid
    Blocked,     // a cell it holds is another module's cell, neighbour or reserved cell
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

    // A cell `module` holds at `cell` is among the cells the other modules (by name) make
    // unavailable.
    static bool isBlocked(const QList<ModulePtr>& modules, const DialplanModule& module, DialplanCell cell);

    // Bounds first, then (when `checkBlocked`) the other modules. A module placed under an
    // output is checked against the modules as they are once the output leads to it.
    static PlacementRefusal check(const QList<ModulePtr>& modules, const DialplanModule& module, DialplanCell cell,
                                  bool checkBlocked = true);

    // A "+" tile of an unlinked output, and whether the editor shows it.
    struct AddTile
    {
        DialplanAddModuleTile tile;
        bool shown = false;
    };

    // The "+" tiles of every module, module by module. A tile is shown when a module of one
    // output could be placed on its cell and linked to its output. As every module reserves the
    // cells of its own tiles, two outputs never share a tile shown. The others are not drawn: their
    // outputs keep their badge and stub, and stay linkable from the module's panel.
    // The module named `moving` (being dragged) is no obstacle to the tiles of the others.
    static QList<AddTile> addModuleTiles(const QList<ModulePtr>& modules, const QString& moving = {});
};

} // namespace halix
