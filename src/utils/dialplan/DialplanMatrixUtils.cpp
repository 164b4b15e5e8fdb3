#include "utils/dialplan/DialplanMatrixUtils.h"

#include "utils/Console.h"
#include "utils/dialplan/DialplanModuleLayout.h"
#include "utils/dialplan/DialplanOpenSet.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace halix {

namespace {

// Positions far outside the grid still give a cell; beyond this they are clamped so that
// the conversion to int stays defined.
constexpr double kCoordinateLimit = 1'000'000.0;

int cellCoordinate(double v)
{
    if (std::isnan(v))
        return -1;
    return static_cast<int>(std::clamp(std::trunc(v), -kCoordinateLimit, kCoordinateLimit));
}

struct Node
{
    int x;
    int y;
    int g;
    int h;
    int parent; // -1 for the start node
};

struct CellState
{
    bool closed = false;
    int openNode = -1;
};

// The search's working memory, kept between searches so that a rebuild allocates nothing.
struct RouterScratch
{
    std::vector<Node> nodes;
    DialplanOpenSet open;
    // Per grid cell: the generation its state belongs to, and the state.
    std::vector<std::uint32_t> generation =
        std::vector<std::uint32_t>(DialplanCells::kColumns * DialplanCells::kRows, 0);
    std::vector<CellState> states = std::vector<CellState>(DialplanCells::kColumns * DialplanCells::kRows);
    std::uint32_t current = 0;
    // A start cell outside the grid.
    std::unordered_map<std::int64_t, CellState> outside;

    void begin()
    {
        if (++current == 0) {
            std::fill(generation.begin(), generation.end(), 0);
            current = 1;
        }
        nodes.clear();
        open.clear();
        outside.clear();
    }

    CellState& state(int x, int y)
    {
        if (DialplanCells::isInside(x, y)) {
            const int i = DialplanCells::index(x, y);
            if (generation[i] != current) {
                generation[i] = current;
                states[i] = CellState{};
            }
            return states[i];
        }
        return outside[(static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(y)];
    }
};

RouterScratch& scratch()
{
    thread_local RouterScratch s;
    return s;
}

int manhattanDistance(int x, int y, DialplanCell goal)
{
    return std::abs(goal.x() - x) + std::abs(goal.y() - y);
}

// The positions of a route given cell by cell: the first cell is entered from above and the
// last one left downwards.
QList<DialplanPathPosition> positionsOf(const QList<DialplanCell>& cells)
{
    QList<DialplanPathPosition> positions;
    positions.reserve(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const DialplanCell c = cells[i];
        const DialplanCell previous = i == 0 ? DialplanCell(c.x(), c.y() - 1) : cells[i - 1];
        const DialplanCell next = i + 1 == cells.size() ? DialplanCell(c.x(), c.y() + 1) : cells[i + 1];
        positions.append(DialplanPathPosition::FromPoints(previous, c, next, i == 0));
    }
    return positions;
}

QList<DialplanCell> reconstructCells(const std::vector<Node>& nodes, int goalNode)
{
    QList<DialplanCell> cells;
    for (int i = goalNode; i >= 0; i = nodes[i].parent)
        cells.append(DialplanCell(nodes[i].x, nodes[i].y));
    std::reverse(cells.begin(), cells.end());
    return cells;
}

// The start, every cell where the route turns, and the goal.
QList<DialplanCell> turningCells(const QList<DialplanCell>& cells)
{
    QList<DialplanCell> out;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i == 0 || i + 1 == cells.size() || cells[i] - cells[i - 1] != cells[i + 1] - cells[i])
            out.append(cells[i]);
    }
    return out;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The route of a default path. With every cell valid, the search always expands the node it
// inserted last among those of least f (an inserted node rises above every node of equal f),
// and it inserts the right and left neighbours after the lower and upper ones: it runs along
// the start row to the goal column, then along that column. Cell i, for i from 0 to |dx| + |dy|.
struct DefaultRoute
{
    DialplanCell start;
    DialplanCell goal;

    int across() const { return std::abs(goal.x() - start.x()); }
    int length() const { return across() + std::abs(goal.y() - start.y()); }
    DialplanCell corner() const { return {goal.x(), start.y()}; }

    DialplanCell cell(int i) const
    {
        if (i <= across())
            return {start.x() + i * sign(goal.x() - start.x()), start.y()};
        return {goal.x(), start.y() + (i - across()) * sign(goal.y() - start.y())};
    }

    DialplanPathPosition position(int i) const
    {
        const DialplanCell c = cell(i);
        const DialplanCell previous = i == 0 ? DialplanCell(c.x(), c.y() - 1) : cell(i - 1);
        const DialplanCell next = i == length() ? DialplanCell(c.x(), c.y() + 1) : cell(i + 1);
        return DialplanPathPosition::FromPoints(previous, c, next, i == 0);
    }

    QList<DialplanCell> turns() const
    {
        QList<DialplanCell> out{start};
        if (corner() != start && corner() != goal)
            out.append(corner());
        if (goal != start)
            out.append(goal);
        return out;
    }
};

// The steps i in [0, count] of a line v0 + i * step that keep v within [lo, hi]; empty when
// first > last.
struct StepRange
{
    qint64 first = 0;
    qint64 last = -1;
};

StepRange stepsWithin(int v0, int step, int count, int lo, int hi)
{
    if (step == 0)
        return v0 >= lo && v0 <= hi ? StepRange{0, count} : StepRange{};
    // v0 + i * step in [lo, hi]: i in [(lo - v0) / step, (hi - v0) / step] for step 1, reversed for -1.
    const qint64 a = step > 0 ? qint64(lo) - v0 : qint64(v0) - hi;
    const qint64 b = step > 0 ? qint64(hi) - v0 : qint64(v0) - lo;
    return {std::max<qint64>(0, a), std::min<qint64>(count, b)};
}

QList<DialplanPathPosition> defaultPositions(const DefaultRoute& route, bool clipToGrid)
{
    QList<DialplanPathPosition> positions;
    if (!clipToGrid) {
        positions.reserve(route.length() + 1);
        for (int i = 0; i <= route.length(); ++i)
            positions.append(route.position(i));
        return positions;
    }
    // Along the start row, then down or up the goal column (from the step after the corner).
    const int across = route.across();
    const int down = route.length() - across;
    StepRange row;
    if (route.start.y() >= 0 && route.start.y() < DialplanCells::kRows)
        row = stepsWithin(route.start.x(), sign(route.goal.x() - route.start.x()), across, 0,
                          DialplanCells::kColumns - 1);
    StepRange column;
    if (route.goal.x() >= 0 && route.goal.x() < DialplanCells::kColumns && down > 0) {
        column =
            stepsWithin(route.start.y(), sign(route.goal.y() - route.start.y()), down, 0, DialplanCells::kRows - 1);
        column.first = std::max<qint64>(column.first, 1);
    }
    for (qint64 i = row.first; i <= row.last; ++i)
        positions.append(route.position(int(i)));
    for (qint64 j = column.first; j <= column.last; ++j)
        positions.append(route.position(across + int(j)));
    return positions;
}

DialplanPath makePath(const ModulePtr& module, const QString& outputKey, const ModulePtr& nextModule,
                      bool generateDefaultPath, std::optional<OutputIndicator> startOutputIndicator)
{
    DialplanPath path;
    path.key = DialplanPath::freshKey();
    path.module = module;
    path.outputKey = outputKey;
    path.startOutputIndicator = std::move(startOutputIndicator);
    path.nextModule = nextModule;
    path.generateDefaultPath = generateDefaultPath;
    return path;
}

} // namespace

DialplanCell DialplanMatrixUtils::moduleCell(const DialplanModule& module)
{
    return cellAt(module.xPos, module.yPos);
}

DialplanCell DialplanMatrixUtils::cellAt(double x, double y)
{
    return {cellCoordinate(x), cellCoordinate(y)};
}

void DialplanMatrixUtils::resetMatrix(DialplanMatrix& matrix)
{
    matrix.cells.reset();
}

void DialplanMatrixUtils::placeModules(DialplanMatrix& matrix, const QList<ModulePtr>& modules)
{
    resetMatrix(matrix);
    for (const ModulePtr& module : modules) {
        for (const DialplanCell& c : getHeldPositions(*module, moduleCell(*module)))
            matrix.cells.block(c);
    }
}

QList<DialplanCell> DialplanMatrixUtils::getHeldPositions(const DialplanModule& module, DialplanCell cell)
{
    QList<DialplanCell> out{cell};
    if (module.kind() != ModuleKind::OnlyOut)
        out.append({cell.x(), cell.y() + 1});
    out.append(DialplanModuleLayout::getUnavailablePositions(module, cell));
    // The tiles stand where the module stands; `cell` may be another place than its own.
    const DialplanCell shift = cell - moduleCell(module);
    for (const DialplanAddModuleTile& tile : DialplanModuleLayout::getAddModuleTiles(module))
        out.append(cellAt(tile.x, tile.y) + shift);
    return out;
}

void DialplanMatrixUtils::generatePaths(DialplanMatrix& matrix, const QList<ModulePtr>& modules)
{
    matrix.paths.clear();
    for (const ModulePtr& module : modules) {
        matrix.paths.append(DialplanModuleLayout::generateAddModuleTilesPaths(module, matrix.cells));
        matrix.paths.append(DialplanModuleLayout::generatePathsToNextModule(module, matrix.cells, modules));
    }
}

std::optional<DialplanPath> DialplanMatrixUtils::generatePath(const DialplanCells& cells, DialplanCell start,
                                                              DialplanCell goal, const ModulePtr& module,
                                                              const QString& outputKey, const ModulePtr& nextModule,
                                                              bool generateDefaultPath,
                                                              std::optional<OutputIndicator> startOutputIndicator)
{
    const bool clip = cells.clipsPathsToGrid();
    if (generateDefaultPath) {
        // Every cell is valid: the search's route is known without searching.
        const DefaultRoute route{start, goal};
        DialplanPath path = makePath(module, outputKey, nextModule, true, std::move(startOutputIndicator));
        path.positions = defaultPositions(route, clip);
        if (path.positions.size() != route.length() + 1)
            path.clippedRoute = route.turns();
        return path;
    }
    auto isValidCell = [&](int x, int y) { return DialplanCells::isInside(x, y) && !cells.isBlocked(x, y); };
    // A goal that is no valid cell is never reached (unless it is the start): no need to
    // expand every reachable cell to learn it.
    if (goal != start && !isValidCell(goal.x(), goal.y())) {
        Console::write(QStringLiteral("NO PATH FOUND"));
        return std::nullopt;
    }

    RouterScratch& s = scratch();
    s.begin();
    s.nodes.push_back({start.x(), start.y(), 0, manhattanDistance(start.x(), start.y(), goal), -1});
    s.open.insert(0, s.nodes[0].h);
    s.state(start.x(), start.y()).openNode = 0;

    static constexpr int kSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    while (!s.open.empty()) {
        const int current = s.open.popFirst();
        const Node node = s.nodes[current];
        CellState& here = s.state(node.x, node.y);
        here.openNode = -1;
        if (node.x == goal.x() && node.y == goal.y()) {
            DialplanPath path = makePath(module, outputKey, nextModule, false, std::move(startOutputIndicator));
            const QList<DialplanCell> route = reconstructCells(s.nodes, current);
            path.positions = positionsOf(route);
            // Only the start may lie outside the grid.
            if (clip && !DialplanCells::isInside(route.front())) {
                path.clippedRoute = turningCells(route);
                path.positions.removeFirst();
            }
            return path;
        }
        here.closed = true;
        for (const auto& step : kSteps) {
            const int x = node.x + step[0];
            const int y = node.y + step[1];
            if (!isValidCell(x, y))
                continue;
            CellState& there = s.state(x, y);
            if (there.closed)
                continue;
            const int g = node.g + 1;
            if (there.openNode >= 0) {
                if (g >= s.nodes[there.openNode].g)
                    continue;
                s.open.remove(there.openNode);
            }
            const int id = static_cast<int>(s.nodes.size());
            s.nodes.push_back({x, y, g, manhattanDistance(x, y, goal), current});
            s.open.insert(id, g + s.nodes.back().h);
            there.openNode = id;
        }
    }
    Console::write(QStringLiteral("NO PATH FOUND"));
    return std::nullopt;
}

QList<DialplanCell> DialplanMatrixUtils::getAdjacentPositions(DialplanCell c)
{
    const int x = c.x();
    const int y = c.y();
    return {{x, y - 1},     {x, y + 1}, {x - 1, y},     {x - 1, y - 1},
            {x - 1, y + 1}, {x + 1, y}, {x + 1, y - 1}, {x + 1, y + 1}};
}

QList<DialplanCell> DialplanMatrixUtils::getUnavailablePositions(const QList<ModulePtr>& modules,
                                                                 const DialplanModule* dragged)
{
    QList<DialplanCell> out;
    QSet<std::int64_t> seen;
    auto add = [&](DialplanCell c) {
        const std::int64_t key = (static_cast<std::int64_t>(c.x()) << 32) ^ static_cast<std::uint32_t>(c.y());
        if (!seen.contains(key)) {
            seen.insert(key);
            out.append(c);
        }
    };
    for (const ModulePtr& module : modules) {
        if (dragged && module->name == dragged->name)
            continue;
        for (const DialplanCell& c : getUnavailablePositions(*module))
            add(c);
    }
    return out;
}

QList<DialplanCell> DialplanMatrixUtils::getUnavailablePositions(const DialplanModule& module)
{
    const DialplanCell c = moduleCell(module);
    QList<DialplanCell> out{c};
    out.append(getAdjacentPositions(c));
    out.append(DialplanModuleLayout::getUnavailablePositions(module, c));
    return out;
}

bool DialplanMatrixUtils::isUnavailablePosition(const QList<ModulePtr>& modules, const DialplanModule* dragged,
                                                DialplanCell cell)
{
    return getUnavailablePositions(modules, dragged).contains(cell);
}

} // namespace halix
