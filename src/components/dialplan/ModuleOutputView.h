#pragma once

#include "models/dialplan/io/ModuleOutput.h"

#include <QWidget>

namespace halix::ui {

// One output below a module view: its badge at the top and, unless it is a terminal's
// NoOutput, its exit tile at the bottom with a connector bar when linked and an optional
// caption above, cut with "…" where its room is too narrow (the whole caption is then the
// tooltip). Taps and secondary clicks are reported.
class ModuleOutputView : public QWidget
{
    Q_OBJECT
public:
    // The output's box and the space between neighbours in a row.
    static constexpr int kBox = 65;
    static constexpr int kGap = 16;

    // The view is kBox + kGap wide until given another room.
    explicit ModuleOutputView(ModuleOutput output, QWidget* parent = nullptr);

    // The width the view takes in its row (at least the exit's).
    void setRoom(int width);
    // The width the caption needs to show whole; 0 without one.
    int captionWidth() const;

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
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateToolTip();

    ModuleOutput m_output;
};

} // namespace halix::ui
