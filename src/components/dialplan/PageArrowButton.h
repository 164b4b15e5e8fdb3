#pragma once

#include <QAbstractButton>

namespace halix::ui {

// The page-turning arrow of a module view's header, painted in the canvas colour; on the
// first (left) or last (right) page it is transparent and does nothing.
class PageArrowButton : public QAbstractButton
{
public:
    enum class Direction { Left, Right };

    PageArrowButton(Direction direction, QWidget* parent = nullptr);

    Direction direction() const { return m_direction; }
    // Transparent: drawn invisible, taps ignored.
    void setTransparent(bool transparent);
    bool isTransparent() const { return m_transparent; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Direction m_direction;
    bool m_transparent = false;
};

} // namespace halix::ui
