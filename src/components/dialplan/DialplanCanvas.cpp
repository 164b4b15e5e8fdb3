/*
 * Draws the dialplan as a zoomable, pannable grid and turns pointer and drop events into editor
 * changes. One cached layout, rebuilt when the dialplan or the module being moved changes, serves
 * both painting and hit tests, so what is shown and what reacts agree. Handlers map widget points
 * to canvas points, ask the reducer for a change and hand it to the editor controller; controller
 * notifications then lead to a repaint or a new layout. A left press becomes a click, a pan or a
 * module drag, depending on how far it travels and what it started on.
 */
#include "components/dialplan/DialplanCanvas.h"

#include "components/Buttons.h"
#include "components/ElidedLabel.h"
#include "components/dialplan/ActionMenu.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "components/dialplan/GridLinePainter.h"
#include "constants/DialplanEditorTheme.h"
#include "constants/Theme.h"
#include "i18n/Translation.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanValueRef.h"
#include "state/Clock.h"
#include "utils/Console.h"
#include "utils/dialplan/DialplanMatrixUtils.h"

#include <QApplication>
#include <QDateTime>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVarLengthArray>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace halix::ui {

using R = DialplanEditorReducer;

namespace {

// What a path cell's picture depends on (its start badges are drawn apart).
QByteArray pathCellKey(const QList<DialplanLink>& links)
{
    // One tag byte, then four 32-bit fields per link: two links make 1 + 2 * 16 = 33 bytes. Cells
    // with equal links share a sprite, so whatever else comes to change the picture must join the
    // key, or an outdated picture would be drawn.
    QByteArray key;
    key.reserve(1 + links.size() * 16);
    key.append('P');
    for (const DialplanLink& l : links) {
        const qint32 fields[] = {qint32(l.direction), l.x, l.y, qint32(l.color)};
        key.append(reinterpret_cast<const char*>(fields), sizeof fields);
    }
    return key;
}

// The editor's canvas colour laid over the theme's canvas colour, blended as a fill blends it.
QColor canvasOverTheme()
{
    // Both colours are constants, so the one-pixel blend runs on the first call and its result is
    // kept.
    static const QColor blended = [] {
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(QColor::fromRgba(kColorCanvas));
        QPainter p(&pixel);
        p.fillRect(QRect(0, 0, 1, 1), QColor::fromRgba(kDialplanCanvasColor));
        p.end();
        return QColor::fromRgba(pixel.pixel(0, 0));
    }();
    return blended;
}

QByteArray moduleTileKey(const DialplanModule& module)
{
    // Name and position are left out, so modules with the same icon and colour share one sprite.
    const qint32 fields[] = {qint32(module.icon()), qint32(module.color())};
    QByteArray key("M");
    key.append(reinterpret_cast<const char*>(fields), sizeof fields);
    return key;
}

// A bar or label plate: its size, colour, star and text.
QByteArray boxKey(char kind, QRectF box, QRgb color, const QString& text, bool shared)
{
    // The size counts but not the position, so equal boxes in different places share a sprite. The
    // text comes last as the one part of variable length, which keeps the fixed fields before it
    // from running into it.
    const double sizes[] = {box.width(), box.height()};
    const quint32 flags[] = {quint32(color), shared ? 1u : 0u};
    QByteArray key(1, kind);
    key.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
    key.append(reinterpret_cast<const char*>(flags), sizeof flags);
    key.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
    return key;
}

} // namespace

const QString DialplanCanvas::kModuleMimeType = QStringLiteral("application/x-halix-dialplan-module");
const QString DialplanCanvas::kHotSpotMimeType = QStringLiteral("application/x-halix-hotspot");

DialplanCanvas::DialplanCanvas(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_selection(container.get(dialplansSelectionControllerProvider)),
      m_editor(container.get(dialplanEditorControllerProvider)),
      m_refresh(container.get(dialplanRefreshControllerProvider))
{
    // Without tracking, Qt sends move events only while a button is down and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt then leaves the background uncleared, so paintViewport has to fill the whole exposed
    // rectangle; both of its branches begin with such a fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_selectionSubscription = m_selection.listen([this] { onDialplanChanged(); });
    // An editor state change asks for a repaint alone, as the layout is built from the dialplan
    // and the name of the moving module.
    m_editorSubscription = m_editor.listen([this] { update(); });
    m_refreshSubscription = m_refresh.listen([this] {
        // Forgetting the dialplan laid out makes flushLayout rebuild even when the current one
        // compares equal to it.
        m_layoutOf.reset();
        onDialplanChanged();
    });
    connect(&m_transform, &TransformationController::changed, this, [this] {
        update();
        Q_EMIT viewChanged();
    });
    flushLayout();
}

void DialplanCanvas::onDialplanChanged()
{
    scheduleLayout();
}

void DialplanCanvas::scheduleLayout()
{
    // Several changes before control returns to the event loop share one rebuild: the first queues
    // it and the others stop here.
    if (m_layoutScheduled)
        return;
    m_layoutScheduled = true;
    // With this as context, Qt drops the queued call if the canvas is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct flushLayout, such as the one at a drag's start or end, may have done the
            // work meanwhile and cleared the flag.
            if (!m_layoutScheduled)
                return;
            flushLayout();
            update();
        },
        Qt::QueuedConnection);
}

void DialplanCanvas::flushLayout()
{
    m_layoutScheduled = false;
    const std::optional<Dialplan> current = dialplan();
    const QString moving = movingModuleName();
    // The build count lets the first call through even without a dialplan, when both optionals are
    // empty and would compare equal.
    if (m_layoutBuilds > 0 && current == m_layoutOf && moving == m_layoutMoving)
        return;
    m_layoutOf = current;
    m_layoutMoving = moving;
    m_layout = current ? DialplanEditorLayout::build(current->modules, &DialplanTilePainter::labelPlateWidth, moving)
                       : DialplanEditorLayout();
    // A drag that links the module changes what the others reserve.
    updateUnavailableCells();
    ++m_layoutBuilds;
    Q_EMIT viewChanged();
    Console::write(QStringLiteral("\n######## Dialplan editor mis à jour - ") +
                   state::now(m_container).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

QTransform DialplanCanvas::initialTransform(const QList<ModulePtr>& modules, double screenWidth)
{
    // Both bounds start at 0, so without modules the view moves left by half the canvas's excess
    // width plus 128: with a canvas 2000 wider than the screen, dx is -(1000 + 128) = -1128.
    double maxX = 0;
    double minX = 0;
    for (const ModulePtr& m : modules) {
        maxX = std::max(maxX, m->xPos);
        minX = std::min(minX, m->xPos);
    }
    const double dx = -((kDialplanCanvasWidth - screenWidth) / 2 + 128 - maxX - minX);
    return QTransform::fromTranslate(dx, 0);
}

void DialplanCanvas::setViewTransform(const QTransform& transform)
{
    QTransform t = clampViewerScale(transform, kDialplanMinScale, kDialplanMaxScale);
    const double s = t.m11();
    const double minX = width() - kDialplanCanvasWidth * s - kDialplanBoundaryMargin;
    const double minY = height() - kDialplanCanvasHeight * s - kDialplanBoundaryMargin;
    // The lower bound lets the canvas's far edge come in by at most the margin: a widget 1000
    // wide, a canvas 4000 wide at scale 0.5 and a margin of 100 give a range from 1000 - 2000 -
    // 100 = -1100 to 100. When the scaled canvas is narrower than the widget, minX may exceed the
    // margin; the inner min then makes both bounds equal, as std::clamp needs them in order, and
    // the canvas stays at the margin.
    const double dx = std::clamp(t.dx(), std::min(minX, kDialplanBoundaryMargin), kDialplanBoundaryMargin);
    const double dy = std::clamp(t.dy(), std::min(minY, kDialplanBoundaryMargin), kDialplanBoundaryMargin);
    // The transform is rebuilt from one scale and a shift, so the view never carries rotation,
    // shear or unequal axes, and m11 can stand for the zoom elsewhere.
    m_transform.setValue(QTransform(s, 0, 0, s, dx, dy));
}

// The rectangle is in widget coordinates and may lie outside the visible part; nullopt means that
// the layout has no Start module.
std::optional<QRectF> DialplanCanvas::startTileInView() const
{
    for (const auto& item : m_layout.modules())
        if (item.module->moduleType() == QLatin1String("Start"))
            return m_transform.value().mapRect(item.tile);
    return std::nullopt;
}

QPointF DialplanCanvas::toCanvas(QPointF widgetPoint) const
{
    return m_transform.value().inverted().map(widgetPoint);
}

QPointF DialplanCanvas::toWidget(QPointF canvasPoint) const
{
    return m_transform.value().map(canvasPoint);
}

void DialplanCanvas::apply(const DialplanEditorChange& change)
{
    m_editor.apply(change, m_selection);
}

void DialplanCanvas::setToggleDraggingModule(bool dragging, ModulePtr module)
{
    apply(dragging ? R::moduleDragStarted(states()) : R::moduleDragEnded(states()));
    // These fields must be set before the flushLayout below, which reads them through
    // movingModuleName and updateUnavailableCells.
    m_draggedModule = dragging ? std::move(module) : nullptr;
    m_dragging = dragging;
    m_refusedTile = {};
    // A new drag must not be compared with the last cell accepted in an earlier one.
    if (dragging)
        m_lastCell.reset();
    // A module moved on the canvas leaves the "+" tiles from its first move event on, and counts
    // again once it is let go.
    flushLayout();
    // Repeated here because flushLayout returns early when neither the dialplan nor the moving
    // name has changed, as with a new module dragged in from elsewhere, whose moving name is
    // empty.
    updateUnavailableCells();
    update();
}

QString DialplanCanvas::movingModuleName() const
{
    // The name is empty unless a module already on the canvas is being moved by the pointer; a
    // drag of a new module sets m_dragging but not m_movingModule.
    return m_dragging && m_movingModule && m_draggedModule ? m_draggedModule->name : QString();
}

void DialplanCanvas::updateUnavailableCells()
{
    // The cells are painted during a drag only, so outside one the list is left empty.
    const std::optional<Dialplan> current = m_dragging ? dialplan() : std::nullopt;
    m_unavailable = current ? DialplanMatrixUtils::getUnavailablePositions(current->modules, m_draggedModule.get())
                            : QList<DialplanCell>();
}

QList<PaintedCaptions::Caption> DialplanCanvas::paintedCaptions() const
{
    const QTransform& view = m_transform.value();
    // Plates are painted at scale 1 under the view's zoom.
    const QFont font = DialplanTilePainter::labelFont();
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::NoWrap);
    // A plate across the edge is panned into view: only those in view count.
    const QRectF inView = rect();
    QList<Caption> captions;
    for (const auto& item : m_layout.modules()) {
        if (!item.label || item.labelText.isEmpty())
            continue;
        const bool shared = item.module->shared;
        // The box is mapped to widget coordinates while the font keeps its unscaled size, so the
        // caption carries the zoom as well: at scale 0.5 a box 80 wide is reported as 40 wide.
        const QRectF room = view.mapRect(DialplanTilePainter::labelTextBox(item.labelRoom, item.labelText, shared));
        if (inView.contains(room))
            captions.append({DialplanTilePainter::labelShownText(item.labelRoom, item.labelText, shared), font, room,
                             option, view.m11()});
    }
    return captions;
}

// Start badges are painted last, over the label plates, so their boxes are reported as covering
// what lies below. Each is cut to its own cell and given in widget coordinates.
QList<QRectF> DialplanCanvas::paintedCovers() const
{
    const QTransform& view = m_transform.value();
    const double cell = kDialplanCellSize;
    QList<QRectF> covers;
    for (const auto& c : m_layout.pathCells()) {
        const QRectF box(c.cell.x() * cell, c.cell.y() * cell, cell, cell);
        for (const DialplanLink& link : c.links)
            if (link.startOutputIndicator)
                covers.append(view.mapRect(DialplanEditorLayout::startBadgeBox(box.topLeft(), link) & box));
    }
    return covers;
}

// Painting ---------------------------------------------------------------------------------

void DialplanCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintViewport(painter, event->rect());
}

void DialplanCanvas::paintViewport(QPainter& painter, QRectF exposedWidgetRect)
{
    const QTransform& view = m_transform.value();
    const QRectF canvas(0, 0, kDialplanCanvasWidth, kDialplanCanvasHeight);
    // From here on, culling works in canvas coordinates: at scale 0.5 an exposed strip 100 wide in
    // the widget spans 200 on the canvas.
    const QRectF exposed = view.inverted().mapRect(exposedWidgetRect).intersected(canvas);
    // The single fill is used when the canvas spans the whole exposed area and the painter carries
    // at most a translation. Otherwise the theme's colour goes down first and the canvas colour
    // over the canvas's part alone.
    const bool canvasCovers =
        painter.transform().type() <= QTransform::TxTranslate && view.mapRect(canvas).contains(exposedWidgetRect);
    if (canvasCovers) {
        // One fill in the colour the translucent canvas takes over the theme's canvas colour.
        painter.fillRect(exposedWidgetRect, canvasOverTheme());
        painter.save();
        // Combining keeps the transform the painter came with; replacing it would lose the
        // caller's own offset.
        painter.setTransform(view, true);
    } else {
        painter.fillRect(exposedWidgetRect, QColor::fromRgba(kColorCanvas));
        painter.save();
        painter.setTransform(view, true);
        painter.fillRect(exposed, QColor::fromRgba(kDialplanCanvasColor));
    }
    if (!m_layoutOf) {
        painter.restore();
        return;
    }
    GridLinePainter::paint(painter, canvas.size(), exposed);

    const DialplanEditorStates& s = states();
    const auto pathDetail = DialplanEditorStateList::getState<PathDetailDES>(s);
    const auto moduleDetail = DialplanEditorStateList::getState<ModuleDetailDES>(s);
    const auto bound = DialplanEditorStateList::getState<SelectBoundModuleDES>(s);
    const double cell = kDialplanCellSize;

    if (m_dragging && DialplanEditorStateList::getState<ShowUnavailableTilesDES>(s)) {
        for (const DialplanCell& c : m_unavailable) {
            const QRectF r(c.x() * cell, c.y() * cell, cell, cell);
            if (r.intersects(exposed))
                DialplanTilePainter::paintUnavailableTile(painter, r.topLeft());
        }
    }

    // Path cells in the exposed range.
    const int x0 = std::max(0, int(std::floor(exposed.left() / cell)));
    // The floor gives the column that holds the edge: with cells of 100, an exposed span from 250
    // to 430 covers columns 2 to 4. The min keeps the index inside the grid.
    const int x1 = std::min(DialplanCells::kColumns - 1, int(std::floor(exposed.right() / cell)));
    const int y0 = std::max(0, int(std::floor(exposed.top() / cell)));
    const int y1 = std::min(DialplanCells::kRows - 1, int(std::floor(exposed.bottom() / cell)));
    const std::optional<DialplanLink> picked = pathDetail ? pathDetail->link : std::nullopt;
    // Cells holding start badges, drawn last: label plates reach into them.
    QVarLengthArray<int, 32> badgeCells;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int i = m_layout.pathCellAt({x, y});
            if (i < 0)
                continue;
            const QPointF origin(x * cell, y * cell);
            const bool here = pathDetail && pathDetail->x == x && pathDetail->y == y;
            const QList<DialplanLink>& links = m_layout.pathCells()[i].links;
            // Collected before the branch below, so the cell of the open path detail gets its
            // badges too.
            if (DialplanTilePainter::hasStartBadge(links))
                badgeCells.append(i);
            // This cell is painted directly, since its picture depends on the picked link, which
            // the sprite key does not hold.
            if (here) {
                DialplanTilePainter::paintPathsTile(painter, origin, links, 1, false, picked, false);
                DialplanTilePainter::paintHoveredPathFrame(painter, origin);
                continue;
            }
            const QByteArray key = pathCellKey(links);
            const auto paint = [&links](QPainter& p) {
                DialplanTilePainter::paintPathsTile(p, QPointF(0, 0), links, 1, false, std::nullopt, false);
            };
            // When the sprite store returns false, the same picture is painted straight onto the
            // canvas; the tiles, bars and labels below follow the same pattern. Sprites are
            // painted from (0, 0) so that they fit any position.
            if (!m_sprites.draw(painter, origin, QSizeF(cell, cell), key, paint))
                DialplanTilePainter::paintPathsTile(painter, origin, links, 1, false, std::nullopt, false);
        }
    }

    // The "+" tiles, under the modules.
    for (const auto& add : m_layout.addTiles()) {
        const QRectF& r = add.rect;
        if (!r.intersects(exposed))
            continue;
        static const QByteArray addKey("add");
        const auto paintAdd = [](QPainter& p) { DialplanTilePainter::paintAddModuleTile(p, QPointF(0, 0)); };
        if (!m_sprites.draw(painter, r.topLeft(), r.size(), addKey, paintAdd))
            DialplanTilePainter::paintAddModuleTile(painter, r.topLeft());
    }

    for (const auto& item : m_layout.modules()) {
        // Label and bar can reach beyond the tile, so their union decides: a module whose tile is
        // out of the exposed area is still painted when its label reaches into it.
        QRectF whole = item.tile;
        if (item.label)
            whole = whole.united(*item.label);
        if (item.bar)
            whole = whole.united(*item.bar);
        if (whole.intersects(exposed)) {
            const DialplanModule& module = *item.module;
            const auto paintTile = [&module](QPainter& p) {
                DialplanTilePainter::paintModuleTile(p, QPointF(0, 0), module);
            };
            if (!m_sprites.draw(painter, item.tile.topLeft(), item.tile.size(), moduleTileKey(module), paintTile))
                DialplanTilePainter::paintModuleTile(painter, item.tile.topLeft(), module);
            // Names are compared, not pointers, so the frame also appears when the state holds
            // another object for the same module. It is drawn over the sprite, whose key knows
            // nothing of highlighting.
            const bool highlighted = (moduleDetail && moduleDetail->module->name == item.module->name) ||
                                     (bound && bound->moduleName == item.module->name);
            if (highlighted)
                DialplanTilePainter::paintHoveredModuleFrame(painter, item.tile.topLeft(), item.module->color());
            if (item.bar) {
                const QRectF strip = *item.bar;
                const QRgb color = module.color();
                const auto paintBar = [strip, color](QPainter& p) {
                    DialplanTilePainter::paintOutputBar(p, QRectF(QPointF(0, 0), strip.size()), color);
                };
                if (!m_sprites.draw(painter, strip.topLeft(), strip.size(), boxKey('B', strip, color, {}, false),
                                    paintBar))
                    DialplanTilePainter::paintOutputBar(painter, strip, color);
            }
            if (item.label) {
                const QRectF box = item.labelRoom;
                const auto paintLabel = [&item, box](QPainter& p) {
                    DialplanTilePainter::paintModuleLabel(p, QRectF(QPointF(0, 0), box.size()), item.labelText,
                                                          item.module->color(), item.module->shared);
                };
                const QByteArray key = boxKey('L', box, module.color(), boundedText(item.labelText), module.shared);
                if (!m_sprites.draw(painter, box.topLeft(), box.size(), key, paintLabel))
                    DialplanTilePainter::paintModuleLabel(painter, box, item.labelText, module.color(), module.shared);
            }
        }
    }

    for (int i : badgeCells) {
        const auto& c = m_layout.pathCells()[i];
        DialplanTilePainter::paintStartBadges(painter, QPointF(c.cell.x() * cell, c.cell.y() * cell), c.links, 1,
                                              false);
    }
    painter.restore();
}

// Pointer ----------------------------------------------------------------------------------

ModulePtr DialplanCanvas::moduleOfHit(const Hit& hit) const
{
    // Stored hits outlive a layout rebuild, after which the list may be shorter, hence the range
    // check. Other kinds of hit give null.
    if ((hit.kind == HitKind::Module || hit.kind == HitKind::Label) && hit.index >= 0 &&
        hit.index < m_layout.modules().size())
        return m_layout.modules()[hit.index].module;
    return nullptr;
}

DialplanPathCell DialplanCanvas::pathCellOf(int index) const
{
    const auto& c = m_layout.pathCells()[index];
    return {c.cell.x(), c.cell.y(), c.paths, c.links};
}

void DialplanCanvas::hoverAt(QPointF canvasPoint)
{
    const Hit hit = m_layout.hitAt(canvasPoint);
    const ModulePtr before = moduleOfHit(m_hover);
    const ModulePtr after = moduleOfHit(hit);
    // Tile and label of one module count as one target: moving between them updates m_hover but
    // sends no leave and enter.
    const bool sameModule = before && after && before->name == after->name;
    if (hit == m_hover || sameModule) {
        m_hover = hit;
        return;
    }
    const Hit left = m_hover;
    m_hover = hit;
    // The leave is applied first and states() is read again for the enter, so the second change
    // builds on the first. Start takes part in neither.
    if (before && before->moduleType() != QLatin1String("Start"))
        apply(R::leaveModule(states()));
    else if (left.kind == HitKind::PathCell)
        apply(R::leavePathCell(states()));
    if (after) {
        if (after->moduleType() != QLatin1String("Start"))
            apply(R::enterModule(states(), after, m_dragging));
    } else if (hit.kind == HitKind::PathCell) {
        apply(R::enterPathCell(states(), pathCellOf(hit.index), m_dragging));
    } else if (hit.kind == HitKind::None) {
        apply(R::enterFreeCanvas(states(), m_dragging));
    }
    if (hit.kind == HitKind::AddTile)
        setToolTip(getTranslation(QStringLiteral("dialplans.editor.add_module")));
    else
        setToolTip(QString());
}

void DialplanCanvas::clickAt(const Hit& hit)
{
    // A click on Start ends here without a change and does not fall through to the cell or tile
    // cases.
    if (const ModulePtr module = moduleOfHit(hit)) {
        if (module->moduleType() != QLatin1String("Start"))
            apply(R::clickModule(states(), dialplan(), module));
        return;
    }
    if (hit.kind == HitKind::PathCell)
        apply(R::clickPathCell(states(), pathCellOf(hit.index)));
    else if (hit.kind == HitKind::AddTile)
        apply(R::clickAddTile(states(), dialplan(), m_layout.addTiles()[hit.index].tile));
}

void DialplanCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = toCanvas(event->position());
    const Hit hit = m_layout.hitAt(p);
    // A right press returns before m_pressed is set, so it cannot begin a pan or a drag.
    if (event->button() == Qt::RightButton) {
        const ModulePtr module = moduleOfHit(hit);
        if (module && module->moduleType() != QLatin1String("Start"))
            showContextMenu(m_layout.modules()[hit.index]);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // The press target is kept for later: it tells a pan from a module drag on moving and is what
    // a plain click acts on at release.
    m_pressHit = hit;
    m_pressPoint = event->position();
    m_panning = false;
    m_movingModule = false;
    // The offset from the tile's corner to the pointer is kept in canvas units, so it holds at any
    // zoom. With cells of 100, a module in column 2 pressed at x = 230 gives 30, which
    // dragModuleTo takes off again.
    if (const ModulePtr module = moduleOfHit(hit))
        m_grabOffset = p - QPointF(module->xPos * kDialplanCellSize, module->yPos * kDialplanCellSize);
}

void DialplanCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // The buttons are tested too, so a release that never reached the canvas does not leave a drag
    // or pan following the pointer.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        hoverAt(toCanvas(event->position()));
        return;
    }
    if (m_movingModule) {
        dragModuleTo(event->position());
        return;
    }
    if (m_panning) {
        // The reference point moves along with the pointer, so each event adds its own step only,
        // and setViewTransform keeps the result within bounds.
        const QPointF delta = event->position() - m_pressPoint;
        m_pressPoint = event->position();
        QTransform t = m_transform.value();
        setViewTransform(QTransform(t.m11(), 0, 0, t.m22(), t.dx() + delta.x(), t.dy() + delta.y()));
        return;
    }
    // Small movements still count as a click: with a drag distance of 10, a move by 4 and 3
    // measures 7 and starts nothing.
    if ((event->position() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    if (const ModulePtr module = moduleOfHit(m_pressHit)) {
        // Set before the drag is announced, because the layout flush in setToggleDraggingModule
        // asks movingModuleName, which needs this flag.
        m_movingModule = true;
        setToggleDraggingModule(true, module);
        setCursor(Qt::SizeAllCursor);
        dragModuleTo(event->position());
    } else {
        m_panning = true;
        // Panning counts from here, so the distance travelled to pass the threshold does not make
        // the view jump.
        m_pressPoint = event->position();
    }
}

void DialplanCanvas::dragModuleTo(QPointF widgetPoint)
{
    if (!m_draggedModule)
        return;
    const QPointF p = toCanvas(widgetPoint);
    // The module follows the pointer: what counts is what lies under it.
    const Hit hit = m_layout.hitAt(p, m_draggedModule->name);
    if (hit.kind == HitKind::AddTile) {
        // A refusal is told once while the pointer stays on the tile.
        if (hit == m_refusedTile)
            return;
        const DialplanEditorChange change =
            R::dragOverAddTile(states(), dialplan(), m_layout.addTiles()[hit.index].tile, m_draggedModule);
        if (!change.notices.isEmpty())
            m_refusedTile = hit;
        apply(change);
        return;
    }
    // Off the tile the refusal is forgotten, so coming back to it tells the user again.
    m_refusedTile = {};
    // The target cell follows the dragged tile's top-left corner, not the pointer.
    const DialplanCell cell = DialplanEditorPlacement::cellOfTile(p - m_grabOffset);
    const auto move = R::moveModule(states(), dialplan(), m_draggedModule, cell, m_lastCell);
    // A move without an accepted cell leaves the previous one in place for the next event.
    if (move.acceptedCell)
        m_lastCell = move.acceptedCell;
    apply(move.change);
}

void DialplanCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_movingModule) {
        // Cleared before the drag ends, so the flush that follows lays the module out as a resting
        // one.
        m_movingModule = false;
        unsetCursor();
        setToggleDraggingModule(false, nullptr);
        return;
    }
    if (m_panning) {
        m_panning = false;
        return;
    }
    // Reached when the pointer never travelled far enough to pan or drag, so the target of the
    // press is the one clicked.
    clickAt(m_pressHit);
}

void DialplanCanvas::leaveEvent(QEvent*)
{
    // Hovering is frozen while the button is down, so a drag that leaves the widget keeps its
    // hover.
    if (m_pressed)
        return;
    if (moduleOfHit(m_hover))
        apply(R::leaveModule(states()));
    else if (m_hover.kind == HitKind::PathCell)
        apply(R::leavePathCell(states()));
    // Reset so that coming back to the same target counts as entering it anew.
    m_hover = {};
}

void DialplanCanvas::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch of 120 gives exp(0.1), about 1.105; a notch back gives the inverse, so
    // the two cancel out within the scale limits.
    const double factor = std::exp(event->angleDelta().y() / 1200.0);
    const QTransform& t = m_transform.value();
    const double s = std::clamp(t.m11() * factor, kDialplanMinScale, kDialplanMaxScale);
    const QPointF at = event->position();
    const QPointF canvasAt = toCanvas(at);
    // The shift keeps the canvas point under the pointer in place: with the pointer at 300 over
    // canvas x = 500 and a new scale of 0.5, it is 300 - 250 = 50. The scale is clamped
    // beforehand, or the view would drift when zooming on at a limit.
    setViewTransform(QTransform(s, 0, 0, s, at.x() - canvasAt.x() * s, at.y() - canvasAt.y() * s));
}

void DialplanCanvas::showContextMenu(const DialplanEditorLayout::ModuleItem& item)
{
    const QRectF tile(toWidget(item.tile.topLeft()), toWidget(item.tile.bottomRight()));
    // The 128 is in widget pixels, so the menu's distance from the tile's centre does not change
    // with the zoom.
    buildContextMenu(item.module)->popup(this, tile, QPoint(128, 0));
}

ActionMenu* DialplanCanvas::buildContextMenu(const ModulePtr& module)
{
    auto* menu = new ActionMenu(window());
    menu->setObjectName(QStringLiteral("moduleMenu"));
    // The entries keep the name, not the module, as the dialplan may change while the menu is
    // open. Details and delete look it up again when tapped and do nothing if it is gone.
    const QString name = module->name;
    connect(menu->addEntry(QStringLiteral("shared.details"), SVGIcon::tablet_writing, QColor::fromRgba(kColorPrimary)),
            &LabeledActionButton::tapped, this, [this, name] {
                DialplanValueRef ref(dialplan());
                if (const ModulePtr m = DialplanModuleUtils::findExistingModule(ref, name))
                    apply(R::tapModule(states(), dialplan(), m));
            });
    connect(menu->addEntry(QStringLiteral("shared.delete"), SVGIcon::trash, QColor::fromRgba(kDeleteLinkColor)),
            &LabeledActionButton::tapped, this, [this, name] {
                DialplanValueRef ref(dialplan());
                if (const ModulePtr m = DialplanModuleUtils::findExistingModule(ref, name))
                    Q_EMIT deleteRequested(m);
            });
    connect(menu->addEntry(QStringLiteral("favourites"), SVGIcon::star, kColorPostalDark), &LabeledActionButton::tapped,
            this, [this, name] {
                apply(R::toggleFavourite(states(), dialplan(), name));
                // The refresh listener drops the remembered dialplan, so the layout is rebuilt
                // even if the change leaves the dialplan equal.
                m_refresh.toggle();
            });
    return menu;
}

// Drops ------------------------------------------------------------------------------------

void DialplanCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Other drags stay unaccepted, so Qt does not offer them for dropping here.
    if (event->mimeData()->hasFormat(kModuleMimeType))
        event->acceptProposedAction();
}

void DialplanCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(kModuleMimeType))
        event->acceptProposedAction();
}

void DialplanCanvas::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kModuleMimeType))
        return;
    event->acceptProposedAction();
    const QPointF p = toCanvas(event->position());
    // Without a hot spot the tile is taken to be centred on the pointer.
    const QPointF half(kDialplanCellSize / 2, kDialplanCellSize / 2);
    QPointF topLeft = p - half;
    // The hot spot is text such as 20,30: the tile's corner then lies 20 left of and 30 above the
    // pointer. It is in widget pixels and so is subtracted before mapping to the canvas. Missing
    // data does not split into two parts and leaves the centred guess.
    const QList<QByteArray> hot = event->mimeData()->data(kHotSpotMimeType).split(',');
    if (hot.size() == 2)
        topLeft = toCanvas(event->position() - QPointF(hot[0].toDouble(), hot[1].toDouble()));
    const DialplanCell cell = DialplanEditorPlacement::cellOfTile(topLeft);
    // Dropped on a "+": under the pointer, or with the dragged tile over it.
    const Hit hit = m_layout.hitAt(p);
    const int addTile = hit.kind == HitKind::AddTile ? hit.index : m_layout.addTileAt(cell);
    // Read before the change is applied, as the change may clear the pending module.
    const auto pending = DialplanEditorStateList::getState<SelectNewModuleDES>(states());
    if (addTile >= 0)
        apply(R::dropOnAddTile(states(), dialplan(), m_layout.addTiles()[addTile].tile,
                               pending ? pending->module : nullptr));
    else
        apply(R::dropNewModule(states(), dialplan(), cell));
    // The drag ends here once no new module is pending; if the change left one, the drag state
    // stays as it is.
    if (!DialplanEditorStateList::getState<SelectNewModuleDES>(states()) && m_dragging)
        setToggleDraggingModule(false, nullptr);
}

} // namespace halix::ui
