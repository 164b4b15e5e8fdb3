#pragma once

// One drawable piece of one path in one cell: an 8 px band (straight) or a rounded corner,
// offset from the cell's top-left corner so that pieces sharing a cell lie side by side.

#include "utils/dialplan/DialplanPath.h"

namespace halix {

struct DialplanLink
{
    // Fresh for every link made, copies included.
    quint64 key = 0;
    // The text form of the owning path's key.
    QString pathKey;
    int x = 0;
    int y = 0;
    QRgb color = 0;
    DialplanPathDirection direction = DialplanPathDirection::vertical;
    QString moduleName;
    QString outputKey;
    // Only in the path's first cell.
    std::optional<OutputIndicator> startOutputIndicator;
    // None for a stub path.
    std::optional<QString> nextModuleName;

    // Grey, the colour of default paths.
    static constexpr QRgb kDefaultPathColor = 0xFFB2C0C3;

    // From x: the left edge of the piece's vertical segment in the cell (0 when it has none).
    int xTransform(int v) const;
    // From y: the top edge of the piece's horizontal segment in the cell (0 when it has none).
    int yTransform(int v) const;

    // The same piece moved; a fresh key.
    DialplanLink copyWith(std::optional<int> newX, std::optional<int> newY) const;
};

} // namespace halix
