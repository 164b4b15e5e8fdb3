#pragma once

#include "support/QtPrinters.h"
#include "utils/dialplan/DialplanMatrix.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace halix::test {

// "name x,y" per module, separated by " | ".
inline QString placesText(const Dialplan& d)
{
    QStringList parts;
    for (const ModulePtr& m : d.modules)
        parts << QStringLiteral("%1 %2,%3").arg(m->name).arg(m->xPos).arg(m->yPos);
    return parts.join(QStringLiteral(" | "));
}

// A grid whose top-left rows are drawn with '#' for blocked cells.
inline DialplanCells drawnCells(const std::vector<std::string>& rows, int x0 = 0, int y0 = 0)
{
    DialplanCells cells;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#')
                cells.block({x0 + int(x), y0 + int(y)});
        }
    }
    return cells;
}

// "x,y:direction" per position, separated by blanks.
inline QString positionsText(const DialplanPath& path)
{
    QStringList parts;
    for (const DialplanPathPosition& p : path.positions)
        parts << QStringLiteral("%1,%2:%3")
                     .arg(p.point.x())
                     .arg(p.point.y())
                     .arg(QLatin1String(directionName(p.direction)));
    return parts.join(QLatin1Char(' '));
}

inline QString cellsText(const QList<DialplanCell>& cells)
{
    QStringList parts;
    for (const DialplanCell& c : cells)
        parts << QStringLiteral("%1,%2").arg(c.x()).arg(c.y());
    return parts.join(QLatin1Char(' '));
}

// "x,y:outputKey" per "+" tile of the module, separated by blanks.
inline QString tilesText(const DialplanModule& m)
{
    QStringList parts;
    for (const DialplanAddModuleTile& t : DialplanModuleLayout::getAddModuleTiles(m))
        parts << QStringLiteral("%1,%2:%3").arg(t.x).arg(t.y).arg(t.outputKey);
    return parts.join(QLatin1Char(' '));
}

// "outputKey=positions" per path ("~" instead of "=" for a default path), separated by " | ".
inline QString pathsText(const QList<DialplanPath>& paths)
{
    QStringList parts;
    for (const DialplanPath& p : paths)
        parts << p.outputKey + (p.generateDefaultPath ? QStringLiteral("~") : QStringLiteral("=")) + positionsText(p);
    return parts.join(QStringLiteral(" | "));
}

// The layout rules of the first of a set of modules: its reserved cells, "+" tiles, stub
// paths to the tiles, routed paths and output bar width.
struct RuleCase
{
    const char* name;
    std::function<QList<ModulePtr>()> modules; // the first is the module under test
    const char* reserved;
    const char* tiles;
    const char* stubs;
    const char* routed;
    std::optional<double> bar; // checked by the tables that give it
};

inline void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

inline std::string ruleCaseName(const ::testing::TestParamInfo<RuleCase>& info)
{
    return info.param.name;
}

// Checks reserved cells, tiles, stubs and routed paths (not the bar).
inline void expectLayoutRules(const RuleCase& c)
{
    const QList<ModulePtr> modules = c.modules();
    const ModulePtr& m = modules.front();
    DialplanMatrix matrix;
    DialplanMatrixUtils::placeModules(matrix, modules);
    EXPECT_EQ(cellsText(DialplanModuleLayout::getUnavailablePositions(*m, DialplanMatrixUtils::moduleCell(*m))),
              QString::fromLatin1(c.reserved));
    EXPECT_EQ(tilesText(*m), QString::fromLatin1(c.tiles));
    EXPECT_EQ(pathsText(DialplanModuleLayout::generateAddModuleTilesPaths(m, matrix.cells)),
              QString::fromLatin1(c.stubs));
    EXPECT_EQ(pathsText(DialplanModuleLayout::generatePathsToNextModule(m, matrix.cells, modules)),
              QString::fromLatin1(c.routed));
}

} // namespace halix::test
