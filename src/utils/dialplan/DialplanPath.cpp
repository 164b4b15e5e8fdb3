/*
 * Works out the shape a route takes inside a cell from the cells before and after it, gives the
 * shapes their names, and hands out path keys.
 */
#include "utils/dialplan/DialplanPath.h"

#include <atomic>

namespace halix {

const char* directionName(DialplanPathDirection direction)
{
    switch (direction) {
    case DialplanPathDirection::vertical:
        return "vertical";
    case DialplanPathDirection::horizontal:
        return "horizontal";
    case DialplanPathDirection::topLeft:
        return "topLeft";
    case DialplanPathDirection::topRight:
        return "topRight";
    case DialplanPathDirection::bottomLeft:
        return "bottomLeft";
    case DialplanPathDirection::bottomRight:
        return "bottomRight";
    }
    return "vertical";
}

QString toString(DialplanPathDirection direction)
{
    return QStringLiteral("DialplanPathDirection.") + QLatin1String(directionName(direction));
}

// Rows grow downwards, and a corner is named after the two cell edges it joins. Straight runs are
// tested first, then the side the path comes from picks the branch and the way it leaves picks the
// corner. From (4,2) through (5,2) to (5,3), dx1 is 1 and dy2 is 1: in from the left, out at the
// bottom, so bottomLeft.
DialplanPathPosition DialplanPathPosition::FromPoints(DialplanCell previous, DialplanCell point, DialplanCell next,
                                                      bool isFirst)
{
    const int dx1 = point.x() - previous.x();
    const int dy1 = point.y() - previous.y();
    const int dx2 = next.x() - point.x();
    const int dy2 = next.y() - point.y();
    using D = DialplanPathDirection;
    D direction;
    if (dx1 == 0 && dx2 == 0)
        direction = D::vertical;
    else if (dy1 == 0 && dy2 == 0)
        direction = D::horizontal;
    else if (dx1 > 0)
        direction = dy2 <= 0 ? D::topLeft : D::bottomLeft;
    else if (dx1 < 0)
        direction = dy2 > 0 ? D::bottomRight : D::topRight;
    else if (dy1 < 0)
        direction = dx2 <= 0 ? D::bottomLeft : D::bottomRight;
    else
        direction = dx2 <= 0 ? D::topLeft : D::topRight;
    return {point, isFirst, direction};
}

quint64 DialplanPath::freshKey()
{
    // Counting starts at 1, so 0 stays the mark of a path without a key. Relaxed order is enough
    // because only uniqueness matters.
    static std::atomic<quint64> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace halix
