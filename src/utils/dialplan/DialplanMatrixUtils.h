#pragma once

// Placing a dialplan's modules on the grid, routing the paths between them, and the cells
// where a dragged module may not be dropped.

#include "utils/dialplan/DialplanMatrix.h"

#include <optional>

namespace halix {

class DialplanMatrixUtils
{
public:
    // A module's cell: its position truncated toward zero.
    static DialplanCell moduleCell(const DialplanModule& module);
    // The cell of a position given as numbers with a fraction.
    static DialplanCell cellAt(double x, double y);

    // Every cell free.
    static void resetMatrix(DialplanMatrix& matrix);

    // Resets the grid, then blocks the held cells of every module.
    static void placeModules(DialplanMatrix& matrix, const QList<ModulePtr>& modules);

    // The cells the grid blocks for `module` standing at `cell`: that cell, the cell below it
    // (except for the terminal kind), its reserved cells and the cells of its add-module tiles.
    static QList<DialplanCell> getHeldPositions(const DialplanModule& module, DialplanCell cell);

    // Replaces the matrix's paths with, per module in list order, its stub paths and then its
    // paths to the modules it leads to. The cells must have been placed first.
    static void generatePaths(DialplanMatrix& matrix, const QList<ModulePtr>& modules);

    // Best-first search from `start` to `goal`; none (after "NO PATH FOUND" on the console)
    // when no path exists. A default path ignores blocked cells and the grid's bounds.
    static std::optional<DialplanPath> generatePath(const DialplanCells& cells, DialplanCell start, DialplanCell goal,
                                                    const ModulePtr& module, const QString& outputKey,
                                                    const ModulePtr& nextModule, bool generateDefaultPath,
                                                    std::optional<OutputIndicator> startOutputIndicator = std::nullopt);

    // The eight neighbours: below-above first, then the left column, then the right column.
    static QList<DialplanCell> getAdjacentPositions(DialplanCell cell);

    // The cells where a module may not be dropped: every module's cell, its eight neighbours
    // and its reserved cells, without duplicates; the dragged module (by name) left out.
    static QList<DialplanCell> getUnavailablePositions(const QList<ModulePtr>& modules,
                                                       const DialplanModule* dragged = nullptr);
    // The cells one module makes unavailable: its cell, its eight neighbours and its reserved
    // cells, in that order (a cell may come twice).
    static QList<DialplanCell> getUnavailablePositions(const DialplanModule& module);
    static bool isUnavailablePosition(const QList<ModulePtr>& modules, const DialplanModule* dragged,
                                      DialplanCell cell);
};

} // namespace halix
