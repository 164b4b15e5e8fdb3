#pragma once

#include "components/Kit.h"

#include <QWidget>

namespace halix::ui {

// A disk of `radius` in the background colour holding the icon, inside a circular border.
class SvgIconDisk : public QWidget
{
    Q_OBJECT

public:
    SvgIconDisk(const Icon& icon, QRgb iconColor, QRgb background, double radius, int iconSize, QRgb borderColor,
                double borderWidth, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    QRgb m_iconColor;
    QRgb m_background;
    double m_radius;
    int m_iconSize;
    QRgb m_borderColor;
    double m_borderWidth;
};

} // namespace halix::ui
