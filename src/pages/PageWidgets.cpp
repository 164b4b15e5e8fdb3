/*
 * Paints the gradient background and the rounded card, and builds the centred box that frames a
 * home page's content. The box leaves its width to an OrientationSizing object, which follows the
 * size of the surrounding widget.
 */
#include "pages/PageWidgets.h"

#include "controllers/LogoController.h"
#include "i18n/Translation.h"
#include "pages/OrientationSizing.h"
#include "state/Container.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace halix::ui {

GradientBackground::GradientBackground(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gradientBackground"));
}

void GradientBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPointF centre = rect().center();
    // The radius exceeds half the diagonal for every shape, so the corners stay inside the ramp.
    // At 1400 by 860 it is 1050, while a corner lies about 822 from the centre.
    const qreal radius = std::max(width(), height()) * 0.75;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, color(colors::primary));
    gradient.setColorAt(1, color(colors::darkSlate));
    painter.fillRect(rect(), gradient);
}

Card::Card(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("card"));
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the smoothed edge inside the widget; outside the rounded corners
    // nothing is painted, so the background shows there.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    painter.fillPath(path, palette().color(QPalette::Window));
}

QWidget* homeBox(QWidget* content)
{
    auto* outer = new QWidget;
    auto* column = new QVBoxLayout(outer);
    column->setContentsMargins(16, 16, 16, 16);
    column->addStretch(1);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("homeBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->addWidget(content);
    column->addWidget(box, 0, Qt::AlignCenter);
    column->addStretch(1);
    // Created after the box has its parent and layout place, which it needs to set the alignment
    // at once. The box owns it, and a height of 0 leaves the height to the content.
    new OrientationSizing(box, QSize(500, 0), std::nullopt);
    return outer;
}

} // namespace halix::ui
