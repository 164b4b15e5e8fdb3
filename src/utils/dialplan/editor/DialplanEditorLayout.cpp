#include "utils/dialplan/editor/DialplanEditorLayout.h"

#include "i18n/Translation.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"
#include "utils/dialplan/editor/DialplanEditorPlacement.h"

#include <algorithm>
#include <cmath>

namespace halix {

QString DialplanEditorLayout::labelText(const DialplanModule& module)
{
    if (module.defaultLabel() == QLatin1String("start"))
        return {};
    if (module.label && !module.label->isEmpty())
        return *module.label;
    return getTranslation(QStringLiteral("dialplans.modules.") + module.defaultLabel());
}

QRectF DialplanEditorLayout::startBadgeBox(QPointF cellOrigin, const DialplanLink& link, double m)
{
    QPointF shift(-8 * m, kCell * m / 3);
    switch (link.direction) {
    case DialplanPathDirection::vertical:
    case DialplanPathDirection::horizontal:
        break;
    default:
        shift = QPointF(link.direction == DialplanPathDirection::topLeft ? 48 * m : -8 * m, 48 * m);
    }
    return QRectF(cellOrigin + QPointF(link.x * m, link.y * m) + shift, QSizeF(24 * m, 24 * m));
}

namespace {

bool sameRows(const QRectF& a, const QRectF& b)
{
    return a.top() < b.bottom() && a.bottom() > b.top();
}

// The room beside a badge that stands over the middle of a label plate's box: the wider side,
// from the badge to the next badge in the plate's height or a cell past the box.
QRectF besideBadge(QRectF box, const QRectF& middle, const QList<QRectF>& badges)
{
    double left = box.left() - DialplanEditorLayout::kCell;
    double right = box.right() + DialplanEditorLayout::kCell;
    for (const QRectF& badge : badges) {
        if (!sameRows(badge, box))
            continue;
        if (badge.right() <= middle.left())
            left = std::max(left, badge.right());
        else if (badge.left() >= middle.right())
            right = std::min(right, badge.left());
    }
    if (right - middle.right() >= middle.left() - left)
        return QRectF(middle.right(), box.top(), right - middle.right(), box.height());
    return QRectF(left, box.top(), middle.left() - left, box.height());
}

// Narrows a label plate's box, about its centre, to the room between the start badges that
// stand in its height, so that they cover none of its text. A badge over the centre (the
// middle output of an odd number) moves the plate beside it.
QRectF clearOfBadges(QRectF box, const QList<QRectF>& badges)
{
    const double centre = box.center().x();
    for (const QRectF& badge : badges)
        if (badge.intersects(box) && badge.left() < centre && badge.right() > centre)
            return besideBadge(box, badge, badges);
    double left = box.left();
    double right = box.right();
    for (const QRectF& badge : badges) {
        if (!badge.intersects(box))
            continue;
        if (badge.right() <= centre)
            left = std::max(left, badge.right());
        else
            right = std::min(right, badge.left());
    }
    const double half = std::min(centre - left, right - centre);
    return QRectF(centre - half, box.top(), 2 * half, box.height());
}

// Plates of modules side by side share the room between them. Where two would overlap, a plate
// that needs less than half the distance between their centres keeps what it needs and leaves
// the rest to the other; else each keeps to its half.
void shareRoomWithNeighbours(QList<DialplanEditorLayout::ModuleItem>& items,
                             const DialplanEditorLayout::PlateWidth& plateWidth)
{
    constexpr double kGap = 4;
    QList<int> order;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].label && !items[i].labelText.isEmpty())
            order.append(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return items[a].label->center().x() < items[b].label->center().x(); });
    std::vector<double> needed(items.size());
    for (int i : order)
        needed[i] = plateWidth(items[i].labelText, items[i].module->shared);
    const auto half = [&](int i) { return std::min(items[i].labelRoom.width(), needed[i]) / 2; };
    const auto narrow = [](QRectF& room, double halfWidth) {
        if (room.width() / 2 > halfWidth)
            room = QRectF(room.center().x() - halfWidth, room.top(), 2 * halfWidth, room.height());
    };
    for (qsizetype i = 0; i < order.size(); ++i) {
        auto& a = items[order[i]];
        for (qsizetype j = i + 1; j < order.size(); ++j) {
            auto& b = items[order[j]];
            const double distance = b.labelRoom.center().x() - a.labelRoom.center().x();
            if (distance >= DialplanEditorLayout::kLabelWidth)
                break;
            if (b.label->top() >= a.label->bottom() || a.label->top() >= b.label->bottom())
                continue;
            const double room = std::max(0.0, distance - kGap);
            const double left = half(order[i]);
            const double right = half(order[j]);
            if (left + right <= room)
                continue;
            if (left <= room / 2)
                narrow(b.labelRoom, room - left);
            else if (right <= room / 2)
                narrow(a.labelRoom, room - right);
            else
                narrow(a.labelRoom, room / 2), narrow(b.labelRoom, room / 2);
        }
    }
}

// Per grid cell, how many modules hold it (their cell, the one below, their reserved cells and
// the cells of their "+" tiles) and the last of them.
class HeldCells
{
public:
    explicit HeldCells(const QList<ModulePtr>& modules)
    {
        for (const ModulePtr& m : modules) {
            for (const DialplanCell& c :
                 DialplanMatrixUtils::getHeldPositions(*m, DialplanMatrixUtils::moduleCell(*m))) {
                if (!DialplanCells::isInside(c))
                    continue;
                const int i = DialplanCells::index(c.x(), c.y());
                // A module may list a cell twice.
                if (m_holder[i] != m.get())
                    m_count[i] += 1;
                m_holder[i] = m.get();
            }
        }
    }

    // A module other than `module` holds the cell.
    bool isHeldByAnother(DialplanCell c, const DialplanModule* module) const
    {
        if (!DialplanCells::isInside(c))
            return false;
        const int i = DialplanCells::index(c.x(), c.y());
        return m_count[i] > 1 || (m_count[i] == 1 && m_holder[i] != module);
    }

private:
    std::vector<int> m_count = std::vector<int>(DialplanCells::kColumns * DialplanCells::kRows, 0);
    std::vector<const DialplanModule*> m_holder =
        std::vector<const DialplanModule*>(DialplanCells::kColumns * DialplanCells::kRows, nullptr);
};

// Every unlinked output keeps its stub, its "+" shown or not: its start cell with its badge (a
// cell of its module's own, even where another module holds it too), then every cell up to the
// first that another module holds. A stub never runs into a module.
void cutStubsAtModules(QList<DialplanPath>& paths, const QList<ModulePtr>& modules)
{
    const HeldCells held(modules);
    for (DialplanPath& p : paths) {
        if (p.nextModule || p.positions.isEmpty())
            continue;
        const auto from = p.positions.cbegin() + (p.positions.front().isFirst ? 1 : 0);
        const auto blocked = std::find_if(from, p.positions.cend(), [&](const DialplanPathPosition& pos) {
            return held.isHeldByAnother(pos.point, p.module.get());
        });
        if (blocked == p.positions.cend())
            continue;
        p.positions.erase(blocked, p.positions.cend());
        // It now ends inside the grid.
        p.clippedRoute.clear();
    }
}

} // namespace

DialplanEditorLayout DialplanEditorLayout::build(const QList<ModulePtr>& modules, const PlateWidth& plateWidth,
                                                 const QString& moving)
{
    DialplanEditorLayout out;
    // Nothing outside the grid is drawn or hit: paths keep only their cells inside it.
    out.m_matrix.cells.setClipsPathsToGrid(true);
    DialplanMatrixUtils::placeModules(out.m_matrix, modules);
    DialplanMatrixUtils::generatePaths(out.m_matrix, modules);
    cutStubsAtModules(out.m_matrix.paths, modules);
    const QList<DialplanEditorPlacement::AddTile> tiles = DialplanEditorPlacement::addModuleTiles(modules, moving);

    const DialplanCellPaths cellPaths = DialplanPathTileUtils::mapCellsToPaths(out.m_matrix.paths);
    DialplanCellLinks links = DialplanPathTileUtils::createPathLinks(cellPaths);
    DialplanPathTileUtils::correctLinksAlignment(out.m_matrix.paths, links);
    out.m_pathCells.reserve(cellPaths.size());
    for (const auto& [cell, paths] : cellPaths.entries()) {
        PathCell item;
        item.cell = cell;
        for (const DialplanPath* p : paths)
            item.paths.append(*p);
        if (const auto* found = links.find(cell))
            item.links = *found;
        const int i = int(out.m_pathCells.size());
        out.m_pathCells.append(std::move(item));
        if (DialplanCells::isInside(cell))
            out.m_pathCellIndex[DialplanCells::index(cell.x(), cell.y())] = i;
        out.index(QRectF(cell.x() * kCell, cell.y() * kCell, kCell, kCell), {HitKind::PathCell, i});
    }

    QList<QRectF> badges;
    for (const PathCell& c : std::as_const(out.m_pathCells))
        for (const DialplanLink& l : c.links)
            if (l.startOutputIndicator)
                badges.append(startBadgeBox(QPointF(c.cell.x() * kCell, c.cell.y() * kCell), l));

    for (const ModulePtr& m : modules) {
        ModuleItem item;
        item.module = m;
        const QPointF origin(m->xPos * kCell, m->yPos * kCell);
        item.tile = QRectF(origin, QSizeF(kCell, kCell));
        item.isStart = m->moduleType() == QLatin1String("Start");
        if (!item.isStart) {
            if (const auto w = DialplanModuleLayout::getOutputBarWidth(*m); w && *w > 0) {
                item.barWidth = *w;
                const double width = kCell * *w;
                item.bar = QRectF(origin.x() - width / 2 + kCell / 2, origin.y() + kCell - 1, width, kBarHeight);
            }
            item.labelText = labelText(*m);
            const double top = origin.y() + kCell + (item.bar ? kBarHeight : 0) - 5;
            item.label = QRectF(origin.x() - (kLabelWidth - kCell) / 2, top, kLabelWidth, kLabelHeight);
            item.labelRoom = clearOfBadges(*item.label, badges);
            // A plate moved beside a badge is still the module's to hit.
            item.label = item.label->united(item.labelRoom);
        }
        out.m_modules.append(item);
    }
    // Modules are hit above the "+" tiles, and these above the paths.
    for (const DialplanEditorPlacement::AddTile& t : tiles) {
        if (!t.shown)
            continue;
        const QRectF rect(t.tile.x * kCell, t.tile.y * kCell, kCell, kCell);
        const int k = int(out.m_addTiles.size());
        out.m_addTiles.append({t.tile, rect});
        out.index(rect, {HitKind::AddTile, k});
    }
    for (int i = 0; i < out.m_modules.size(); ++i) {
        const ModuleItem& item = out.m_modules[i];
        out.index(item.tile, {HitKind::Module, i});
        if (item.bar)
            out.index(*item.bar, {HitKind::Label, i});
        if (item.label)
            out.index(*item.label, {HitKind::Label, i});
    }
    if (plateWidth)
        shareRoomWithNeighbours(out.m_modules, plateWidth);
    return out;
}

void DialplanEditorLayout::index(QRectF rect, Hit hit)
{
    const int x0 = std::max(0, int(std::floor(rect.left() / kCell)));
    const int y0 = std::max(0, int(std::floor(rect.top() / kCell)));
    const int x1 = std::min(DialplanCells::kColumns - 1, int(std::ceil(rect.right() / kCell)) - 1);
    const int y1 = std::min(DialplanCells::kRows - 1, int(std::ceil(rect.bottom() / kCell)) - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            m_buckets[DialplanCells::index(x, y)].append(hit);
}

DialplanEditorLayout::Hit DialplanEditorLayout::hitAt(QPointF point, const QString& passOver) const
{
    const int x = int(std::floor(point.x() / kCell));
    const int y = int(std::floor(point.y() / kCell));
    if (!DialplanCells::isInside(x, y))
        return {};
    const QList<Hit>& bucket = m_buckets[DialplanCells::index(x, y)];
    const auto passedOver = [&](const Hit& hit) {
        if (passOver.isEmpty())
            return false;
        switch (hit.kind) {
        case HitKind::Module:
        case HitKind::Label:
            return m_modules[hit.index].module->name == passOver;
        case HitKind::AddTile:
            return m_addTiles[hit.index].tile.moduleName == passOver;
        default:
            return false;
        }
    };
    for (auto it = bucket.crbegin(); it != bucket.crend(); ++it) {
        if (passedOver(*it))
            continue;
        QRectF rect;
        switch (it->kind) {
        case HitKind::PathCell: {
            const DialplanCell c = m_pathCells[it->index].cell;
            rect = QRectF(c.x() * kCell, c.y() * kCell, kCell, kCell);
            break;
        }
        case HitKind::Module:
            rect = m_modules[it->index].tile;
            break;
        case HitKind::Label: {
            const ModuleItem& m = m_modules[it->index];
            if (m.bar && m.bar->contains(point))
                return *it;
            rect = m.label.value_or(QRectF());
            break;
        }
        case HitKind::AddTile:
            rect = m_addTiles[it->index].rect;
            break;
        case HitKind::None:
            break;
        }
        if (rect.contains(point))
            return *it;
    }
    return {};
}

int DialplanEditorLayout::pathCellAt(DialplanCell cell) const
{
    if (!DialplanCells::isInside(cell))
        return -1;
    return m_pathCellIndex[DialplanCells::index(cell.x(), cell.y())];
}

int DialplanEditorLayout::addTileAt(DialplanCell cell) const
{
    for (int i = 0; i < m_addTiles.size(); ++i)
        if (DialplanMatrixUtils::cellAt(m_addTiles[i].tile.x, m_addTiles[i].tile.y) == cell)
            return i;
    return -1;
}

} // namespace halix
