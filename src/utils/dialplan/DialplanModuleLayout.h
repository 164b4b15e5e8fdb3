#pragma once

// The layout rules of every module: the cells it reserves around itself, the "+" tiles of
// its unlinked outputs, the stub path to each tile, the routed path of each linked output,
// the width of its output bar and the large indicator of one of its outputs. The base kinds
// share one rule set each; the multi-output types have their own.

#include "models/dialplan/DialplanLayoutError.h"
#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/ModuleSpread.h"
#include "utils/dialplan/DialplanMatrix.h"

#include <optional>

namespace halix {

class DialplanModuleLayout
{
public:
    // The cells reserved around the module placed at `cell`, in rule order.
    static QList<DialplanCell> getUnavailablePositions(const DialplanModule& module, DialplanCell cell);
    // A tile per unlinked output.
    static QList<DialplanAddModuleTile> getAddModuleTiles(const DialplanModule& module);
    // A stub path per tile.
    static QList<DialplanPath> generateAddModuleTilesPaths(const ModulePtr& module, const DialplanCells& cells);
    // A routed path per linked output whose module exists; an output with no route is drawn
    // as a default path.
    static QList<DialplanPath> generatePathsToNextModule(const ModulePtr& module, const DialplanCells& cells,
                                                         const QList<ModulePtr>& modules,
                                                         bool generateDefaultPath = false);
    // Width in cells of the bar under the module, or none.
    static std::optional<double> getOutputBarWidth(const DialplanModule& module);
    // The large indicator shown for an output while the user picks a module to link.
    static std::optional<OutputIndicator> getAdditionalOutputIndicator(const DialplanModule& module,
                                                                       const QString& outputKey);

    // The two outputs of the conditional kind (the key reading and the simple queue route
    // their true output straight down when they have one output).
    static std::optional<DialplanPath> generateOnTruePath(const ModulePtr& module, const DialplanCells& cells,
                                                          const QList<ModulePtr>& modules,
                                                          bool generateDefaultPath = false);
    static std::optional<DialplanPath> generateOnFalsePath(const ModulePtr& module, const DialplanCells& cells,
                                                           const QList<ModulePtr>& modules,
                                                           bool generateDefaultPath = false);

    // Places `newModule` under the output `outputKey` and links the output to it: the module's
    // own setNextWithCoordinates. Throws DialplanLayoutError for a key the module has no place
    // for; a choice key that no choice holds returns `newModule` as given and writes nothing.
    static ModulePtr setNextWithCoordinates(const ModulePtr& module, DialplanSelectionRef& ref,
                                            const QString& outputKey, const ModulePtr& newModule);

    // Column offset of output i of b spread outputs: two columns apart, centred.
    static int spreadOffset(int i, int b) { return ModuleSpread::offset(i, b); }
};

} // namespace halix
