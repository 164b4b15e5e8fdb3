/*
 * Stacks fields in a column under an optional title bar. The constructor lays down the bar and
 * then a stretch, and every later child, whether single or a row, goes in through addChild() just
 * above that stretch. The title is kept as a key so that a language change can translate it again.
 * The bar itself is a gradient painted in one of three corner shapes.
 */
#include "components/OrvoContainer.h"

#include "components/Kit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halix::ui {

TitleBar::TitleBar(QWidget* parent, Corners corners) : QWidget(parent), m_corners(corners)
{
    setFixedHeight(48);
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, color(colors::darkSlate));
    gradient.setColorAt(1, color(colors::primary));
    constexpr qreal radius = 10;
    QPainterPath path;
    switch (m_corners) {
    case Corners::All:
        path.addRoundedRect(QRectF(rect()), radius, radius);
        break;
    case Corners::Top:
        // Rounded below the widget too, where the clip cuts the bottom corners off.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
        // On the 48-high bar the path reaches down to 58, so its lower corners start to curve at
        // 48, just where the clip ends.
        painter.setClipRect(rect());
        break;
    case Corners::None:
        path.addRect(QRectF(rect()));
        break;
    }
    painter.fillPath(path, gradient);
}

OrvoContainer::OrvoContainer(const QList<QWidget*>& children, const QString& titleKey, int width, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_titleKey(titleKey)
{
    m_layout->setContentsMargins(0, 16, 0, 16);
    m_layout->setSpacing(16);
    if (width > 0)
        setFixedWidth(width);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    if (!titleKey.isEmpty()) {
        auto* bar = new TitleBar(this);
        auto* barLayout = new QVBoxLayout(bar);
        barLayout->setContentsMargins(8, 0, 8, 0);
        m_title = new QLabel(translate(titleKey), bar);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setFont(appFont(18, true));
        m_title->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(color(colors::lightGrey).name(QColor::HexArgb)));
        barLayout->addWidget(m_title);
        m_layout->addWidget(bar);
    }
    // Extra height goes below the last child.
    m_layout->addStretch(1);
    // The stretch has to be in the layout before this loop, because addChild() counts on it being
    // the last item.
    for (QWidget* child : children)
        addChild(child);
}

// Equal minimum and maximum widths are how a fixed width is recognised: in a 450-wide container a
// child with a minimum of 600 is fixed at 450, while a full-width container leaves it alone. With
// a bar and the stretch the count is 2, so the first child goes in at 1 and the next at 2.
void OrvoContainer::addChild(QWidget* child)
{
    // A child never runs past a container of fixed width: a wider one is narrowed to it.
    if (maximumWidth() == minimumWidth() && child->minimumWidth() > minimumWidth())
        child->setFixedWidth(minimumWidth());
    m_layout->insertWidget(m_layout->count() - 1, child);
}

void OrvoContainer::addRow(const QList<QWidget*>& widgets)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    addChild(row);
}

void OrvoContainer::changeEvent(QEvent* event)
{
    // m_title stays null for a container made without a title.
    if (event->type() == QEvent::LanguageChange && m_title)
        m_title->setText(translate(m_titleKey));
    QWidget::changeEvent(event);
}

} // namespace halix::ui
