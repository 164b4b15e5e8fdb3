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
    // Cells outside the grid (default paths only).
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

QList<DialplanPathPosition> reconstructPath(const std::vector<Node>& nodes, int goalNode)
{
    QList<DialplanCell> cells;
    for (int i = goalNode; i >= 0; i = nodes[i].parent)
        cells.append(DialplanCell(nodes[i].x, nodes[i].y));
    std::reverse(cells.begin(), cells.end());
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
        const DialplanCell c = moduleCell(*module);
        matrix.cells.block(c);
        if (module->kind() != ModuleKind::OnlyOut)
            matrix.cells.block({c.x(), c.y() + 1});
        for (const DialplanCell& reserved : DialplanModuleLayout::getUnavailablePositions(*module, c))
            matrix.cells.block(reserved);
        for (const DialplanAddModuleTile& tile : DialplanModuleLayout::getAddModuleTiles(*module))
            matrix.cells.block(cellAt(tile.x, tile.y));
    }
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
    RouterScratch& s = scratch();
    s.begin();
    auto isValidCell = [&](int x, int y) {
        return generateDefaultPath || (DialplanCells::isInside(x, y) && !cells.isBlocked(x, y));
    };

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
            DialplanPath path;
            path.key = DialplanPath::freshKey();
            path.module = module;
            path.outputKey = outputKey;
            path.startOutputIndicator = std::move(startOutputIndicator);
            path.nextModule = nextModule;
            path.positions = reconstructPath(s.nodes, current);
            path.generateDefaultPath = generateDefaultPath;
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
        const DialplanCell c = moduleCell(*module);
        add(c);
        for (const DialplanCell& n : getAdjacentPositions(c))
            add(n);
        for (const DialplanCell& r : DialplanModuleLayout::getUnavailablePositions(*module, c))
            add(r);
    }
    return out;
}

bool DialplanMatrixUtils::isUnavailablePosition(const QList<ModulePtr>& modules, const DialplanModule* dragged,
                                                DialplanCell cell)
{
    return getUnavailablePositions(modules, dragged).contains(cell);
}

} // namespace halix
