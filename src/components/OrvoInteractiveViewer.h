#pragma once

#include <QGraphicsView>
#include <QTransform>

#include <memory>

class QGraphicsProxyWidget;

namespace halix::ui {

// Holds the pan and zoom of an interactive viewer as a matrix; `changed` follows a new value.
class TransformationController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QTransform& value() const { return m_value; }
    void setValue(const QTransform& value);

Q_SIGNALS:
    void changed();

private:
    QTransform m_value;
};

// The rule applied after every change: a scale outside 0.5..1.5 becomes a pure scale at the
// limit with the pan back at the origin.
QTransform clampViewerScale(const QTransform& transform, double minScale = 0.5, double maxScale = 1.5);

// A pan-and-zoom surface over a child laid out at its own size. The content cannot be dragged
// past its edges; the wheel zooms, a trackpad pans. It owns the controller it is given.
class OrvoInteractiveViewer : public QGraphicsView
{
    Q_OBJECT

public:
    OrvoInteractiveViewer(QWidget* child, std::unique_ptr<TransformationController> controller,
                          QWidget* parent = nullptr);
    ~OrvoInteractiveViewer() override;

    TransformationController& controller() const { return *m_controller; }
    QWidget* child() const { return m_child; }
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 1.5;
    static constexpr double kScaleFactor = 300;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    void panBy(QPointF delta);
    void zoomAt(double factor, QPointF at);

    std::unique_ptr<TransformationController> m_controller;
    QWidget* m_child;
    QGraphicsProxyWidget* m_proxy;
    bool m_dragging = false;
    bool m_applying = false;
    QPointF m_last;
};

} // namespace halix::ui
