/*
 * Fills the widget's whole rectangle with a single antialiased rounded shape, leaving the pixels
 * outside its corners unpainted so that what lies behind shows there.
 */
#include "components/CanvasPanel.h"

#include "constants/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace halix::ui {

CanvasPanel::CanvasPanel(int radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void CanvasPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(path, QColor::fromRgba(kColorCanvas));
}

} // namespace halix::ui
