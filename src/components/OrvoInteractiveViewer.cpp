/*
 * Shows a widget in a graphics scene and lets the user pan and zoom it. Mouse and wheel events
 * become panBy or zoomAt calls, which only write a new matrix to the controller. Its changed
 * signal then runs apply, which limits the scale and moves the view, so a matrix set from outside
 * takes the same path. The scroll ranges that panBy reads are those left by the last apply.
 */
#include "components/OrvoInteractiveViewer.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace halix::ui {

void TransformationController::setValue(const QTransform& value)
{
    // An equal value emits nothing, so listeners run only on a real change.
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT changed();
}

QTransform clampViewerScale(const QTransform& t, double minScale, double maxScale)
{
    // The lengths of the two axis vectors give the scale even when the matrix is rotated; the
    // larger one decides. A scale of 2 with a pan of -300 comes back as 1.5 with a pan of 0.
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    const double scale = std::max(sx, sy);
    if (scale < minScale)
        return QTransform::fromScale(minScale, minScale);
    if (scale > maxScale)
        return QTransform::fromScale(maxScale, maxScale);
    return t;
}

OrvoInteractiveViewer::OrvoInteractiveViewer(QWidget* child, std::unique_ptr<TransformationController> controller,
                                             QWidget* parent)
    : QGraphicsView(parent), m_controller(std::move(controller)), m_child(child)
{
    if (!m_controller)
        m_controller = std::make_unique<TransformationController>();
    auto* scene = new QGraphicsScene(this);
    setScene(scene);
    // The child takes its preferred size before the scene rectangle is read from it; that
    // rectangle fixes how far the view can scroll.
    child->adjustSize();
    // The scene's proxy takes ownership of the child.
    m_proxy = scene->addWidget(child);
    scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(child->size())));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With an anchor, the view would scroll by itself on a zoom or resize and disagree with the
    // pan held in the controller.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    connect(m_controller.get(), &TransformationController::changed, this, &OrvoInteractiveViewer::apply);
    // A controller passed in may already hold a matrix, for which no signal will come.
    apply();
}

OrvoInteractiveViewer::~OrvoInteractiveViewer()
{
    // Stops changes from reaching apply while the members it uses are being destroyed.
    m_controller->disconnect(this);
}

void OrvoInteractiveViewer::apply()
{
    // Writing the clamped matrix back emits changed again, which would re-enter here.
    if (m_applying)
        return;
    m_applying = true;
    const QTransform clamped = clampViewerScale(m_controller->value(), kMinScale, kMaxScale);
    m_controller->setValue(clamped);
    // The translation is left out because the scroll bars carry it; with both, the content would
    // move twice. This call also updates the scroll ranges, so it comes before the bars are set.
    setTransform(QTransform(clamped.m11(), clamped.m12(), clamped.m21(), clamped.m22(), 0, 0));
    // The pan is the scroll position; the scroll range keeps the content inside its edges.
    horizontalScrollBar()->setValue(int(std::lround(-clamped.dx())));
    verticalScrollBar()->setValue(int(std::lround(-clamped.dy())));
    m_applying = false;
}

void OrvoInteractiveViewer::panBy(QPointF delta)
{
    QTransform t = m_controller->value();
    const double maxX = std::max(0, horizontalScrollBar()->maximum());
    const double maxY = std::max(0, verticalScrollBar()->maximum());
    // A pan runs from -maximum to 0: with a maximum of 200, a pan of -190 moved by -30 stops at
    // -200. Content that fits the view has a maximum of 0 and stays put.
    const double dx = std::clamp(t.dx() + delta.x(), -maxX, 0.0);
    const double dy = std::clamp(t.dy() + delta.y(), -maxY, 0.0);
    m_controller->setValue(QTransform(t.m11(), t.m12(), t.m21(), t.m22(), dx, dy));
}

void OrvoInteractiveViewer::zoomAt(double factor, QPointF at)
{
    const QTransform t = m_controller->value();
    const double scale = std::hypot(t.m11(), t.m12());
    // Limiting the target first matters because clampViewerScale drops the pan on an overshoot. At
    // scale 1.2 a factor of 2 is cut to 1.25, which ends at 1.5.
    const double target = std::clamp(scale * factor, kMinScale, kMaxScale);
    const double applied = target / scale;
    // Keep the point under the cursor in place.
    const double dx = at.x() - (at.x() - t.dx()) * applied;
    const double dy = at.y() - (at.y() - t.dy()) * applied;
    m_controller->setValue(QTransform(t.m11() * applied, t.m12() * applied, t.m21() * applied, t.m22() * applied,
                                      std::min(0.0, dx), std::min(0.0, dy)));
    // The new scale has changed the scroll ranges by now, so an empty pan pulls the right and
    // bottom edges back within them.
    panBy(QPointF(0, 0));
}

void OrvoInteractiveViewer::wheelEvent(QWheelEvent* event)
{
    // Pixel deltas alone do not count as a trackpad; without a scroll phase the event zooms.
    const bool trackpad = !event->pixelDelta().isNull() && event->phase() != Qt::NoScrollPhase;
    if (trackpad) {
        panBy(QPointF(event->pixelDelta()));
    } else {
        // One wheel step scrolls about 100 pixels; the scale factor turns that into a zoom.
        const double pixels = event->angleDelta().y() / 120.0 * 100.0;
        // One step of 120 gives exp(100 / 300), about 1.4 times larger, and a step back undoes it
        // exactly unless a limit was hit.
        zoomAt(std::exp(pixels / kScaleFactor), event->position());
    }
    event->accept();
}

void OrvoInteractiveViewer::mousePressEvent(QMouseEvent* event)
{
    // The embedded child gets the press first; a drag starts only if it was not accepted or hit no
    // widget inside the child.
    QGraphicsView::mousePressEvent(event);
    if (!event->isAccepted() || !itemAt(event->position().toPoint()) ||
        !m_child->childAt(mapToScene(event->position().toPoint()).toPoint())) {
        m_dragging = event->button() == Qt::LeftButton;
        m_last = event->position();
        event->accept();
    }
}

void OrvoInteractiveViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        panBy(event->position() - m_last);
        // The position advances even when panBy stops at an edge, so turning back moves the
        // content at once.
        m_last = event->position();
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void OrvoInteractiveViewer::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QGraphicsView::mouseReleaseEvent(event);
}

void OrvoInteractiveViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double taps are taken by the viewer and do nothing.
    event->accept();
}

void OrvoInteractiveViewer::resizeEvent(QResizeEvent* event)
{
    // The base class works out the new scroll ranges first; apply then sets the pan again within
    // them.
    QGraphicsView::resizeEvent(event);
    apply();
}

} // namespace halix::ui
