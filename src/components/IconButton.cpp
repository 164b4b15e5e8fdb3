/*
 * Draws a rounded gradient box and lays a tool button over the whole of it. The inner button takes
 * the clicks and its signal is forwarded as the widget's own, so users of the widget can connect
 * to that alone.
 */
#include "components/IconButton.h"

#include "components/AnchoredTooltip.h"
#include "components/IconPainter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace halix::ui {

IconButton::IconButton(const Icon& icon, const QString& labelKey, QWidget* parent)
    : QWidget(parent), m_button(new QToolButton(this)), m_labelKey(labelKey)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button->setToolTip(translate(labelKey));
    AnchoredTooltip::attach(m_button, TooltipSide::Above, 4);
    m_button->setIcon(tintedIcon(icon, color(colors::lightGrey), QSize(16, 16)));
    m_button->setIconSize(QSize(16, 16));
    m_button->setFixedSize(48, 48);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setObjectName(QStringLiteral("iconButtonFace"));
    connect(m_button, &QToolButton::clicked, this, &IconButton::tapped);
    layout->addWidget(m_button);
    // The box has the button's size and no margins, so the corners outside the rounded shape
    // belong to the button as well.
    setFixedSize(48, 48);
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().bottomLeft(), rect().topRight());
    gradient.setColorAt(0, color(colors::translucentDarkSlate));
    gradient.setColorAt(1, color(colors::primary));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    painter.fillPath(path, gradient);
}

void IconButton::changeEvent(QEvent* event)
{
    // The label key is kept so that the tooltip can be translated again here; otherwise it would
    // stay in the language the button was built with.
    if (event->type() == QEvent::LanguageChange)
        m_button->setToolTip(translate(m_labelKey));
    QWidget::changeEvent(event);
}

} // namespace halix::ui
