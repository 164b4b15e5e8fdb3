#pragma once

#include <QWidget>

class QPainter;

namespace halix::ui {

// A check box's mark: ticked, a tick in the canvas colour on a primary square; cleared, a
// mid-grey border. Corners of radius 2, border 2 wide.
class CheckMark : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 18;

    explicit CheckMark(bool ticked, QWidget* parent = nullptr);
    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }

    // Draws the mark filling `rect`; the multiple choice's lines and the theme's check boxes
    // share it.
    static void paint(QPainter& painter, const QRectF& rect, bool ticked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_ticked;
};

} // namespace halix::ui
