#include "utils/dialplan/DialplanPathTileUtils.h"

#include <algorithm>
#include <array>
#include <optional>

namespace halix {

namespace {

using D = DialplanPathDirection;

struct Counts
{
    int V = 0, H = 0, TL = 0, TR = 0, BL = 0, BR = 0;
};

DialplanLink makeLink(const DialplanPath& path, const QString& pathKey, const DialplanPathPosition& position, int x,
                      int y)
{
    DialplanLink link;
    link.key = DialplanPath::freshKey();
    link.pathKey = pathKey;
    link.x = x;
    link.y = y;
    link.color = path.generateDefaultPath ? DialplanLink::kDefaultPathColor : path.module->color();
    link.direction = position.direction;
    link.moduleName = path.module->name;
    link.outputKey = path.outputKey;
    if (position.isFirst)
        link.startOutputIndicator = path.startOutputIndicator;
    if (path.nextModule)
        link.nextModuleName = path.nextModule->name;
    return link;
}

// A path placed in one cell: its first position there and its key text.
struct Placed
{
    const DialplanPath* path;
    DialplanPathPosition position;
    QString pathKey;
};

using Group = QList<Placed>;

void linearLinks(QList<DialplanLink>& out, const Group& group, D direction, const Counts& k)
{
    const int n = static_cast<int>(group.size());
    const int halfW = (12 * n - 4) / 2;
    for (int i = 0; i < n; ++i) {
        if (direction == D::vertical) {
            const int x = 32 - (std::max(k.TR, k.BR) - std::max(k.TL, k.BL)) * 4 - halfW + 12 * i;
            out.append(makeLink(*group[i].path, group[i].pathKey, group[i].position, x, 0));
        } else {
            const int y = 32 - (std::max(k.BL, k.BR) - std::max(k.TL, k.TR)) * 4 - halfW + 12 * i;
            out.append(makeLink(*group[i].path, group[i].pathKey, group[i].position, 0, y));
        }
    }
}

void cornerLinks(QList<DialplanLink>& out, const Group& group, D d, const Counts& k)
{
    const int n = static_cast<int>(group.size());
    const int halfW = (12 * n - 4) / 2;
    const int sx = (d == D::topLeft || d == D::bottomLeft) ? -1 : 1;
    const int sy = (d == D::topLeft || d == D::topRight) ? -1 : 1;
    const bool vPartner = (d == D::topLeft && k.TR > 0) || (d == D::topRight && k.TL > 0) ||
                          (d == D::bottomLeft && k.BR > 0) || (d == D::bottomRight && k.BL > 0);
    const bool hPartner = (d == D::topLeft && k.BL > 0) || (d == D::bottomLeft && k.TL > 0) ||
                          (d == D::topRight && k.BR > 0) || (d == D::bottomRight && k.TR > 0);
    // Only the top-left corner counts the opposite sides.
    const int kx = d == D::topLeft ? k.V + std::max(k.TR, k.BR) : k.V + std::max(k.TL, k.BL);
    const int ky = d == D::topLeft ? k.H + std::max(k.BL, k.BR) : k.H + std::max(k.TL, k.TR);
    const int x0 = (k.V > 0 || vPartner) ? sx * (4 * kx + 32 - halfW) + 4 * sx : sx * (32 - halfW);
    const int y0 = (k.H > 0 || hPartner) ? sy * (4 * ky + 32 - halfW) + 4 * sy : sy * (32 - halfW);
    for (int i = 0; i < n; ++i)
        out.append(makeLink(*group[i].path, group[i].pathKey, group[i].position, x0 + 12 * i * sx, y0 + 12 * i * sy));
}

const DialplanPathPosition* firstPositionIn(const DialplanPath& path, DialplanCell cell)
{
    for (const DialplanPathPosition& p : path.positions) {
        if (p.point == cell)
            return &p;
    }
    return nullptr;
}

// The index of the first link of a path in a cell's list, or -1.
qsizetype findLink(const QList<DialplanLink>& links, const QString& pathKey)
{
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (links[i].pathKey == pathKey)
            return i;
    }
    return -1;
}

// The links of one cell from its paths, each with its first position in the cell (paths
// without one left out).
QList<DialplanLink> linksOf(const QList<Placed>& placed)
{
    // Index by direction value.
    std::array<Group, 6> groups;
    for (const Placed& p : placed)
        groups[static_cast<int>(p.position.direction)].append(p);
    auto count = [&](D d) { return static_cast<int>(groups[static_cast<int>(d)].size()); };
    Counts k;
    k.V = count(D::vertical);
    k.H = count(D::horizontal);
    k.TL = count(D::topLeft);
    k.TR = count(D::topRight);
    k.BL = count(D::bottomLeft);
    k.BR = count(D::bottomRight);

    QList<DialplanLink> out;
    out.reserve(placed.size());
    for (D d : {D::topLeft, D::bottomLeft, D::topRight, D::bottomRight}) {
        const int i = static_cast<int>(d);
        if (!groups[i].isEmpty())
            cornerLinks(out, groups[i], d, k);
    }
    for (D d : {D::vertical, D::horizontal}) {
        const int i = static_cast<int>(d);
        if (!groups[i].isEmpty())
            linearLinks(out, groups[i], d, k);
    }
    return out;
}

int stepSign(int v)
{
    return (v > 0) - (v < 0);
}

// The unit step from a towards b, along a row or a column.
DialplanCell stepTowards(DialplanCell a, DialplanCell b)
{
    return {stepSign(b.x() - a.x()), stepSign(b.y() - a.y())};
}

bool onSegment(DialplanCell c, DialplanCell a, DialplanCell b)
{
    if (a.x() == b.x())
        return c.x() == a.x() && c.y() >= std::min(a.y(), b.y()) && c.y() <= std::max(a.y(), b.y());
    return c.y() == a.y() && c.x() >= std::min(a.x(), b.x()) && c.x() <= std::max(a.x(), b.x());
}

// The position of a clipped path's whole route in a cell, or none when the route misses it.
std::optional<DialplanPathPosition> positionOnRoute(const QList<DialplanCell>& route, DialplanCell cell)
{
    const DialplanCell above(cell.x(), cell.y() - 1);
    const DialplanCell below(cell.x(), cell.y() + 1);
    if (route.size() == 1)
        return cell == route[0] ? std::optional(DialplanPathPosition::FromPoints(above, cell, below, true))
                                : std::nullopt;
    for (qsizetype j = 0; j + 1 < route.size(); ++j) {
        const DialplanCell a = route[j];
        const DialplanCell b = route[j + 1];
        if (!onSegment(cell, a, b))
            continue;
        const DialplanCell step = stepTowards(a, b);
        if (cell == b) {
            if (j + 2 < route.size())
                continue; // a turn: the next segment starts there
            return DialplanPathPosition::FromPoints(cell - step, cell, below, false);
        }
        DialplanCell previous = cell - step;
        if (cell == a)
            previous = j == 0 ? above : cell - stepTowards(route[j - 1], a);
        return DialplanPathPosition::FromPoints(previous, cell, cell + step, j == 0 && cell == a);
    }
    return std::nullopt;
}

// Where the straight run of a route through a cell ends: the next turn, or the goal.
std::optional<DialplanCell> runEnd(const QList<DialplanCell>& route, DialplanCell cell)
{
    for (qsizetype j = 0; j + 1 < route.size(); ++j) {
        if (onSegment(cell, route[j], route[j + 1]) && cell != route[j + 1])
            return route[j + 1];
    }
    return std::nullopt;
}

// Moves the link at `ci` of `list` across its run so that it meets `next`, the link of the same
// path in the following cell; `alongRow` when the run goes along a row.
void alignWithNext(QList<DialplanLink>& list, qsizetype ci, const DialplanLink& next, bool alongRow)
{
    const DialplanLink& c = list[ci];
    if (alongRow) {
        const int diff = c.yTransform(c.y) - next.yTransform(next.y);
        if (diff != 0)
            list[ci] = c.copyWith(std::nullopt, c.y - diff);
    } else {
        const int diff = c.xTransform(c.x) - next.xTransform(next.x);
        if (diff != 0)
            list[ci] = c.copyWith(c.x - diff, std::nullopt);
    }
}

// A clipped path whose route goes on outside the grid after its last kept cell: that cell's
// piece lines up with the piece the path would have where the run ends, as if every cell
// between them had been walked. The pieces of that cell come from every route through it;
// paths that were not clipped lie wholly inside the grid and miss it.
void alignWithClippedRun(const QList<DialplanPath>& paths, const DialplanPath& path, const QString& pathKey,
                         DialplanCellLinks& links)
{
    const DialplanCell last = path.positions.back().point;
    const std::optional<DialplanCell> end = runEnd(path.clippedRoute, last);
    QList<DialplanLink>* list = links.find(last);
    if (!end || !list)
        return;
    const qsizetype ci = findLink(*list, pathKey);
    if (ci < 0)
        return;
    QList<Placed> placed;
    for (const DialplanPath& other : paths) {
        if (other.clippedRoute.isEmpty())
            continue;
        if (const auto p = positionOnRoute(other.clippedRoute, *end))
            placed.append({&other, *p, &other == &path ? pathKey : other.keyText()});
    }
    const QList<DialplanLink> there = linksOf(placed);
    const qsizetype ni = findLink(there, pathKey);
    if (ni < 0)
        return;
    alignWithNext(*list, ci, there[ni], last.y() == end->y());
}

} // namespace

DialplanCellPaths DialplanPathTileUtils::mapCellsToPaths(const QList<DialplanPath>& paths)
{
    DialplanCellPaths map;
    for (const DialplanPath& path : paths) {
        for (const DialplanPathPosition& p : path.positions) {
            QList<const DialplanPath*>& list = map[p.point];
            if (list.isEmpty() || list.back() != &path)
                list.append(&path);
        }
    }
    return map;
}

DialplanCellLinks DialplanPathTileUtils::createPathLinks(const DialplanCellPaths& cellPaths)
{
    // Each path's first position in each of its cells and its key text, found in one walk of
    // the path rather than one walk per cell.
    QHash<const DialplanPath*, QString> keys;
    QHash<std::pair<const DialplanPath*, DialplanCell>, const DialplanPathPosition*> firsts;
    for (const auto& entry : cellPaths.entries()) {
        for (const DialplanPath* path : entry.second) {
            if (keys.contains(path))
                continue;
            keys.insert(path, path->keyText());
            for (const DialplanPathPosition& p : path->positions) {
                const auto key = std::pair(path, p.point);
                if (!firsts.contains(key))
                    firsts.insert(key, &p);
            }
        }
    }
    DialplanCellLinks out;
    QList<Placed> placed;
    for (const auto& [cell, paths] : cellPaths.entries()) {
        placed.clear();
        for (const DialplanPath* path : paths) {
            if (const auto* p = firsts.value(std::pair(path, cell)))
                placed.append({path, *p, keys.value(path)});
        }
        out[cell] = linksOf(placed);
    }
    return out;
}

QList<DialplanLink> DialplanPathTileUtils::createDialplanLinks(DialplanCell cell,
                                                               const QList<const DialplanPath*>& paths)
{
    QList<Placed> placed;
    for (const DialplanPath* path : paths) {
        if (const DialplanPathPosition* p = firstPositionIn(*path, cell))
            placed.append({path, *p, path->keyText()});
    }
    return linksOf(placed);
}

DialplanCellLinks& DialplanPathTileUtils::correctLinksAlignment(const QList<DialplanPath>& paths,
                                                                DialplanCellLinks& links)
{
    for (const DialplanPath& path : paths) {
        const QString pathKey = path.keyText();
        if (!path.clippedRoute.isEmpty() && !path.positions.isEmpty())
            alignWithClippedRun(paths, path, pathKey, links);
        for (qsizetype i = path.positions.size() - 2; i >= 0; --i) {
            const DialplanCell here = path.positions[i].point;
            const DialplanCell there = path.positions[i + 1].point;
            QList<DialplanLink>* nextList = links.find(there);
            QList<DialplanLink>* list = links.find(here);
            if (!nextList || !list)
                continue;
            const qsizetype ni = findLink(*nextList, pathKey);
            const qsizetype ci = findLink(*list, pathKey);
            if (ni < 0 || ci < 0)
                continue;
            alignWithNext(*list, ci, (*nextList)[ni], here.y() == there.y());
        }
    }
    return links;
}

} // namespace halix
