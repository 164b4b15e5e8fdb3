#pragma once

#include "components/Kit.h"

#include <QWidget>

namespace halix::ui {

// A rounded square of `tileSize` in the background colour with the icon centred.
class SvgIconTile : public QWidget
{
    Q_OBJECT

public:
    SvgIconTile(const Icon& icon, QRgb iconColor, QRgb background, int iconHeight = 40, int tileSize = 64,
                QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    QRgb m_iconColor;
    QRgb m_background;
    int m_iconHeight;
};

} // namespace halix::ui
