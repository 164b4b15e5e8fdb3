#pragma once

#include "models/dialplan/io/ModuleOutput.h"

#include <QWidget>

namespace halix::ui {

// One output below a module view: its badge at the top and, unless it is a terminal's
// NoOutput, its exit tile at the bottom with a connector bar when linked and an optional
// caption above. Taps and secondary clicks are reported.
class ModuleOutputView : public QWidget
{
    Q_OBJECT
public:
    explicit ModuleOutputView(ModuleOutput output, QWidget* parent = nullptr);

    const ModuleOutput& output() const { return m_output; }
    // The caption above, whole, or empty.
    QString caption() const;
    // The caption as drawn: whole when the view is wide enough, else cut with an ellipsis.
    QString shownCaption() const;
    static QFont captionFont();
    // Whether the connector bar is drawn.
    bool drawsBar() const;
    QRectF exitBox() const;
    QSize sizeHint() const override;

    // Draws a badge of radius 25 (border included around it) centred at `centre`.
    static void paintBadge(QPainter& painter, const ModuleOutputCondition& condition, QPointF centre);

Q_SIGNALS:
    void tapped();
    void menuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ModuleOutput m_output;
};

} // namespace halix::ui
