/*
 * Draws a bar of fixed height over a colour gradient and lays widgets out in one row on it. The
 * constructor places the given children, then a stretch, then the optional preferences button.
 * String builds an icon and title as a single child and remembers both labels, which setTitle
 * later updates in place.
 */
#include "components/OrvoAppBar.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace halix::ui {

OrvoAppBar::OrvoAppBar(const QList<QWidget*>& children, bool withPreferences, QWidget* parent)
    : QWidget(parent), m_row(new QHBoxLayout(this))
{
    setFixedHeight(57);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row->setContentsMargins(16, 0, 16, 0);
    m_row->setSpacing(16);
    for (QWidget* child : children)
        m_row->addWidget(child);
    m_row->addStretch(1);
    if (withPreferences) {
        m_preferences = new ActionWidget(SVGIcon::cog, color(colors::lightGrey), QStringLiteral("preferences"), this);
        m_row->addWidget(m_preferences);
    }
}

OrvoAppBar* OrvoAppBar::String(const Icon& icon, const QString& title, QWidget* parent)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* iconLabel = new IconLabel(icon, color(colors::lightGrey), QSize(24, 24), row);
    auto* titleLabel = new QLabel(title, row);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(appFont(20, true));
    titleLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color(colors::lightGrey).name(QColor::HexArgb)));
    layout->addWidget(iconLabel);
    layout->addWidget(titleLabel);
    // The row is made without a parent; adding it to the bar's layout gives the bar ownership of
    // it.
    auto* bar = new OrvoAppBar({row}, true, parent);
    bar->m_title = titleLabel;
    bar->m_icon = iconLabel;
    return bar;
}

void OrvoAppBar::setTitle(const Icon& icon, const QString& title)
{
    // Both labels stay null in a bar made directly by the constructor, where this call changes
    // nothing.
    if (m_icon)
        m_icon->setIcon(icon, color(colors::lightGrey));
    if (m_title)
        m_title->setText(title);
}

void OrvoAppBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour varies from left to right only: in a bar 800 wide, the blend ends near x = 400
    // and the right half is plain primary.
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, color(colors::darkSlate));
    gradient.setColorAt(0.5, color(colors::primary));
    gradient.setColorAt(1, color(colors::primary));
    painter.fillRect(rect(), gradient);
}

} // namespace halix::ui
