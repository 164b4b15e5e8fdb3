/*
 * Prints the blocked and free cells as text, with the full grid as one case of the cropped form.
 */
#include "utils/dialplan/DialplanMatrix.h"

#include <algorithm>

namespace halix {

QString DialplanMatrix::toString() const
{
    return toString(0, 0, DialplanCells::kColumns - 1, DialplanCells::kRows - 1);
}

QString DialplanMatrix::toString(int x0, int y0, int x1, int y1) const
{
    // Columns -2 to 1 become 0 to 1, so a row blocked only at column 1 prints "[ 0 X ]".
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, DialplanCells::kColumns - 1);
    y1 = std::min(y1, DialplanCells::kRows - 1);
    QString out = QStringLiteral("\n");
    for (int y = y0; y <= y1; ++y) {
        out += QStringLiteral("[ ");
        for (int x = x0; x <= x1; ++x) {
            out += cells.isBlocked(x, y) ? QLatin1Char('X') : QLatin1Char('0');
            out += QLatin1Char(' ');
        }
        out += QStringLiteral("]\n");
    }
    return out;
}

} // namespace halix
