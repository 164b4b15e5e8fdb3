#pragma once

// The painted canvas of the dialplan editor: 120 by 100 cells of 64 px, panned and zoomed,
// drawn from a layout computed when the dialplan changes. Hover, clicks, drags and drops go
// through the editor reducer; every dialplan change is written once through the selection.

#include "components/OrvoInteractiveViewer.h"
#include "components/PaintedCaptions.h"
#include "components/dialplan/TileSpriteCache.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplanRefreshController.h"
#include "utils/dialplan/editor/DialplanEditorLayout.h"

#include <QWidget>

#include <optional>

namespace halix::ui {

class ActionMenu;

class DialplanCanvas : public QWidget, public PaintedCaptions
{
    Q_OBJECT
public:
    // The MIME type of a dragged module template; the data is the module's JSON.
    static const QString kModuleMimeType;
    // The grab point inside the dragged 64 px tile, "x,y"; without it, the tile's centre.
    static const QString kHotSpotMimeType;

    explicit DialplanCanvas(state::Container& container, QWidget* parent = nullptr);

    // Starts or ends the drag of a module (from the canvas, the drawer or the hint overlay).
    void setToggleDraggingModule(bool dragging, ModulePtr module);

    // Sets the view transform (clamped) and repaints.
    void setViewTransform(const QTransform& transform);
    const QTransform& viewTransform() const { return m_transform.value(); }
    // The initial view for a screen of that width.
    static QTransform initialTransform(const QList<ModulePtr>& modules, double screenWidth);

    // Window point to canvas point.
    QPointF toCanvas(QPointF widgetPoint) const;
    QPointF toWidget(QPointF canvasPoint) const;

    // Rebuilds the layout now when the dialplan changed (it is otherwise rebuilt once per
    // event-loop turn).
    void flushLayout();
    const DialplanEditorLayout& layout() const { return m_layout; }
    int layoutBuilds() const { return m_layoutBuilds; }

    // Paints the canvas for a viewport of `size` into `painter` (the widget's own paint code).
    void paintViewport(QPainter& painter, QRectF exposedWidgetRect);

    bool isDragging() const { return m_dragging; }
    // The context menu of a module (not shown).
    ActionMenu* buildContextMenu(const ModulePtr& module);
    const std::optional<DialplanCell>& lastCell() const { return m_lastCell; }

    // The label plates' texts, and the start badges painted above them.
    QList<Caption> paintedCaptions() const override;
    QList<QRectF> paintedCovers() const override;

    // The start module's tile in widget coordinates, when the dialplan has one.
    std::optional<QRectF> startTileInView() const;

Q_SIGNALS:
    // The context menu asked for a module's deletion.
    void deleteRequested(ModulePtr module);
    // The view moved or the dialplan was laid out again: the drawing moved.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    using Hit = DialplanEditorLayout::Hit;
    using HitKind = DialplanEditorLayout::HitKind;

    void apply(const DialplanEditorChange& change);
    void scheduleLayout();
    void onDialplanChanged();
    void hoverAt(QPointF canvasPoint);
    void clickAt(const Hit& hit);
    void dragModuleTo(QPointF widgetPoint);
    // The module moved on the canvas, which the "+" tiles leave out.
    QString movingModuleName() const;
    // The cells the dragged module may not enter: every other module's, as the dialplan is now.
    void updateUnavailableCells();
    // Opens the context menu of a module beside its tile.
    void showContextMenu(const DialplanEditorLayout::ModuleItem& item);
    ModulePtr moduleOfHit(const Hit& hit) const;
    DialplanPathCell pathCellOf(int index) const;
    std::optional<Dialplan> dialplan() const { return m_selection.selectedDialplan(); }
    const DialplanEditorStates& states() const { return m_editor.get(); }

    state::Container& m_container;
    DialplansSelectionController& m_selection;
    DialplanEditorController& m_editor;
    DialplanRefreshController& m_refresh;
    state::Subscription m_selectionSubscription;
    state::Subscription m_editorSubscription;
    state::Subscription m_refreshSubscription;

    TransformationController m_transform;
    DialplanEditorLayout m_layout;
    std::optional<Dialplan> m_layoutOf;
    QString m_layoutMoving;
    bool m_layoutScheduled = false;
    int m_layoutBuilds = 0;
    QList<DialplanCell> m_unavailable;
    TileSpriteCache m_sprites;

    // Pointer state.
    Hit m_hover;
    Hit m_pressHit;
    QPointF m_pressPoint;
    QPointF m_grabOffset; // pointer minus the dragged tile's top-left, in canvas px
    bool m_pressed = false;
    bool m_panning = false;
    bool m_dragging = false;
    bool m_movingModule = false;
    ModulePtr m_draggedModule;
    std::optional<DialplanCell> m_lastCell;
    // The "+" tile the dragged module was last refused on, while the pointer stays on it.
    Hit m_refusedTile;
};

} // namespace halix::ui
