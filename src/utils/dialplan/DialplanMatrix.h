#pragma once

// The grid of the dialplan editor: 120 columns by 100 rows, each cell free or blocked, and
// the paths routed on it.

#include "utils/dialplan/DialplanPath.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace halix {

class DialplanCells
{
public:
    static constexpr int kColumns = 120;
    static constexpr int kRows = 100;

    DialplanCells() { reset(); }

    // Every cell free.
    void reset() { m_blocked.fill(0); }

    static bool isInside(int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows; }
    static bool isInside(DialplanCell c) { return isInside(c.x(), c.y()); }

    // Blocks a cell; a cell outside the grid is ignored.
    void block(DialplanCell c)
    {
        if (isInside(c))
            m_blocked[index(c.x(), c.y())] = 1;
    }
    // Cells outside the grid are not blocked: they are not cells.
    bool isBlocked(int x, int y) const { return isInside(x, y) && m_blocked[index(x, y)] != 0; }
    bool isBlocked(DialplanCell c) const { return isBlocked(c.x(), c.y()); }

    // Paths routed on these cells keep only their positions inside the grid (the editor draws
    // and hits nothing outside it); see DialplanPath::clippedRoute. Off unless set.
    void setClipsPathsToGrid(bool clips) { m_clipsPaths = clips; }
    bool clipsPathsToGrid() const { return m_clipsPaths; }

    // "0" for a free cell, "X" for a blocked one.
    QString text(int x, int y) const { return isBlocked(x, y) ? QStringLiteral("X") : QStringLiteral("0"); }

    static int index(int x, int y) { return y * kColumns + x; }

    friend bool operator==(const DialplanCells&, const DialplanCells&) = default;

private:
    std::array<std::uint8_t, kColumns * kRows> m_blocked{};
    bool m_clipsPaths = false;
};

struct DialplanMatrix
{
    DialplanCells cells;
    // Every path of the dialplan, in the order generatePaths builds them.
    QList<DialplanPath> paths;

    // Every cell free, no path.
    static DialplanMatrix Default() { return {}; }

    // A line break, then per row "[ " and every cell text followed by a blank, then "]" and a
    // line break.
    QString toString() const;
    // The same for the columns x0..x1 and rows y0..y1 (inclusive, clamped to the grid).
    QString toString(int x0, int y0, int x1, int y1) const;
};

} // namespace halix
