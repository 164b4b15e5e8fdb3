#pragma once

#include <QWidget>

namespace halix::ui {

// A panel of the editor's side views: the canvas colour, every corner rounded to `radius`.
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
