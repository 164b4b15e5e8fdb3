#pragma once

#include "components/Kit.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace halix::ui {

// Icons drawn in a colour at a size; each drawing is made once and cached.
QPixmap iconPixmap(const Icon& icon, const QColor& color, QSize size, qreal devicePixelRatio = 1.0);
QIcon tintedIcon(const Icon& icon, const QColor& color, QSize size);
// The resource path of an icon: "resources/icons/" + name with "-" for "_" + ".svg".
QString iconPath(const Icon& icon);

// A label that shows one tinted icon.
class IconLabel : public QLabel
{
    Q_OBJECT

public:
    IconLabel(const Icon& icon, const QColor& color, QSize size, QWidget* parent = nullptr);
    void setIcon(const Icon& icon, const QColor& color);

private:
    QSize m_size;
};

} // namespace halix::ui
