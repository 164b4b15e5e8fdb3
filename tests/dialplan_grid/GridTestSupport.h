#pragma once

#include "utils/dialplan/DialplanMatrix.h"

#include <QStringList>

#include <string>
#include <vector>

namespace halix::test {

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

} // namespace halix::test

#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
