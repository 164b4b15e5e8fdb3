#pragma once

#include "constants/SVGIcon.h"

#include <QWidget>

namespace halix::ui {

// An icon painted with a diagonal gradient from the dark slate (bottom left) to the primary
// blue (top right) instead of its own colour.
class GradientIcon : public QWidget
{
    Q_OBJECT

public:
    GradientIcon(SVGIcon icon, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SVGIcon m_icon;
    int m_size;
};

} // namespace halix::ui
