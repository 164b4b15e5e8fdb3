#pragma once

// The editor's rebuild of a dialplan's grid (place, route, build and align the links) and a
// stable text form of the result, for the developer tool and the golden tests.

#include "models/dialplan/Dialplan.h"
#include "utils/dialplan/DialplanMatrix.h"
#include "utils/dialplan/DialplanPathTileUtils.h"

#include <QRect>

#include <optional>

namespace halix {

struct DialplanLayout
{
    DialplanMatrix matrix;
    DialplanCellLinks links;
};

// Places the modules, routes every path, and builds and aligns the links.
void rebuildDialplanLayout(DialplanLayout& layout, const QList<ModulePtr>& modules);

// The modules with their cells, the matrix (or the columns and rows of `crop`), one line per
// path and the links of every cell in order.
QString dumpDialplanLayout(const Dialplan& dialplan, const DialplanLayout& layout,
                           std::optional<QRect> crop = std::nullopt);

} // namespace halix
