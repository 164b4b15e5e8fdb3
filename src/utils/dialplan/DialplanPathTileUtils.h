#pragma once

// Turns routed paths into drawable pieces: one link per path per cell, the pieces sharing
// a cell spread 12 px apart, then shifted so that each path's segments line up from cell
// to cell.

#include "utils/dialplan/DialplanLink.h"

#include <QHash>
#include <QList>

#include <utility>

namespace halix {

// A map from cells to values that keeps the order in which the cells were first added.
template <class T> class DialplanCellMap
{
public:
    using Entry = std::pair<DialplanCell, QList<T>>;

    QList<T>& operator[](DialplanCell cell)
    {
        auto it = m_index.constFind(cell);
        if (it != m_index.constEnd())
            return m_entries[*it].second;
        m_index.insert(cell, m_entries.size());
        m_entries.append({cell, {}});
        return m_entries.back().second;
    }
    const QList<T>* find(DialplanCell cell) const
    {
        auto it = m_index.constFind(cell);
        return it == m_index.constEnd() ? nullptr : &m_entries[*it].second;
    }
    QList<T>* find(DialplanCell cell)
    {
        auto it = m_index.constFind(cell);
        return it == m_index.constEnd() ? nullptr : &m_entries[*it].second;
    }
    const QList<Entry>& entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }

private:
    QList<Entry> m_entries;
    QHash<DialplanCell, qsizetype> m_index;
};

using DialplanCellPaths = DialplanCellMap<const DialplanPath*>;
using DialplanCellLinks = DialplanCellMap<DialplanLink>;

class DialplanPathTileUtils
{
public:
    // Each cell to the paths with a position in it: each path once, in `paths` order, the
    // cells in the order first met. The pointers are into `paths`.
    static DialplanCellPaths mapCellsToPaths(const QList<DialplanPath>& paths);

    // The links of every cell of the map, in the map's order.
    static DialplanCellLinks createPathLinks(const DialplanCellPaths& cellPaths);
    // The links of one cell: corners (top-left, bottom-left, top-right, bottom-right), then
    // vertical, then horizontal pieces.
    static QList<DialplanLink> createDialplanLinks(DialplanCell cell, const QList<const DialplanPath*>& paths);

    // Walks each path from its goal back to its start and shifts each piece to line up with
    // the next one. A path clipped to the grid lines its last piece up with the piece its
    // route would have where the run leaving the grid ends, so the pieces inside the grid are
    // those of the whole route. Changes the map in place and returns it.
    static DialplanCellLinks& correctLinksAlignment(const QList<DialplanPath>& paths, DialplanCellLinks& links);
};

} // namespace halix
