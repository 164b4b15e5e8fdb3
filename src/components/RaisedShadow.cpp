/*
 * Attaches a drop shadow built from the theme's constants; the surface owns the effect, and
 * setting it replaces any graphics effect it had.
 */
#include "components/RaisedShadow.h"

#include "constants/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace halix::ui {

void giveRaisedShadow(QWidget& surface)
{
    auto* shadow = new QGraphicsDropShadowEffect(&surface);
    shadow->setColor(QColor::fromRgba(kRaisedShadowColor));
    shadow->setOffset(0, kRaisedShadowOffset);
    shadow->setBlurRadius(kRaisedShadowBlur);
    surface.setGraphicsEffect(shadow);
}

} // namespace halix::ui
