#pragma once

#include <QWidget>

namespace halix::ui {

// A panel in the canvas colour, every corner rounded to `radius`: the editor's side views, and
// what casts a dialog's shadow on the window behind it.
class CanvasPanel : public QWidget
{
public:
    explicit CanvasPanel(int radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius;
};

} // namespace halix::ui
