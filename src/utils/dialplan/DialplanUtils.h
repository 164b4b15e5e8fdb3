#pragma once

// Laying a dialplan out again from its start module: the start module goes to the top
// middle of the grid, every module it reaches below the module that links to it, spread
// sideways by output; modules it does not reach are removed.

#include "models/dialplan/Dialplan.h"

#include <QStringList>

#include <stdexcept>

namespace halix {

class DialplanUtils
{
public:
    // True when a module lies outside the area the layout produces (a column or row of 0 or
    // less, a column of 120 or more, a row of 100 or more, or a position that is no number).
    static bool isDialplanOldVersion(const Dialplan& dialplan);

    // Lays the dialplan out again in place. Throws std::runtime_error, changing nothing, when
    // it has no start module.
    static void updateToNewVersion(Dialplan& dialplan);

    // Places the targets of the module's outputs below it and treats each in turn, depth
    // first; a module already in `treated` is left alone. Positions and labels are written
    // into `dialplan`; places stop at 1,000,000 columns or rows either way.
    static void recursiveTreatment(QStringList& treated, Dialplan& dialplan, const ModulePtr& module);

    // The half-width the subtree below `module` needs. `rootName` is the module being
    // measured; the walk counts 0 for it when it comes back to it, and 0 for a module it is
    // still measuring (a cycle). Widths stop at 1,000,000.
    static int calculateConditionalOffset(const QList<ModulePtr>& modules, const ModulePtr& module,
                                          const QString& rootName, bool firstTime = true);
};

} // namespace halix
