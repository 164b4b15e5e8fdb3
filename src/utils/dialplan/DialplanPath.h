#pragma once

// A routed path on the dialplan grid: the cells from an output of a module to the cell
// above the module it leads to, each with the shape the path takes inside it.

#include "models/dialplan/DialplanModule.h"
#include "utils/dialplan/OutputIndicator.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

namespace halix {

// A grid cell: x the column, y the row.
using DialplanCell = QPoint;

enum class DialplanPathDirection { vertical, horizontal, topLeft, topRight, bottomLeft, bottomRight };

// "DialplanPathDirection." followed by the value's name.
QString toString(DialplanPathDirection direction);
// The value's name alone ("topLeft").
const char* directionName(DialplanPathDirection direction);

struct DialplanPathPosition
{
    DialplanCell point;
    bool isFirst = false;
    DialplanPathDirection direction = DialplanPathDirection::vertical;

    // The direction inside `point` of a path coming from `previous` and going to `next`.
    static DialplanPathPosition FromPoints(DialplanCell previous, DialplanCell point, DialplanCell next, bool isFirst);

    friend bool operator==(const DialplanPathPosition&, const DialplanPathPosition&) = default;
};

struct DialplanPath
{
    // Fresh for every path made; keyText() is its text form.
    quint64 key = 0;
    ModulePtr module;
    QString outputKey;
    std::optional<OutputIndicator> startOutputIndicator;
    // None for the stub path of an add-module tile.
    ModulePtr nextModule;
    QList<DialplanPathPosition> positions;
    // Routed with blocked cells and the grid's bounds ignored; drawn grey.
    bool generateDefaultPath = false;
    // Set when positions outside the grid were left out (they form a prefix and a suffix of
    // the route): the whole route's start cell, each cell where it turns, and its goal cell.
    QList<DialplanCell> clippedRoute;

    QString keyText() const { return QString::number(key); }

    // A key no path made before has.
    static quint64 freshKey();
};

} // namespace halix
