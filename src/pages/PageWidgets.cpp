#include "pages/PageWidgets.h"

#include "pages/OrientationSizing.h"

#include "components/IconPainter.h"
#include "controllers/LogoController.h"
#include "i18n/Translation.h"
#include "state/Container.h"

#include <QEvent>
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
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    painter.fillPath(path, palette().color(QPalette::Window));
}

RebuildingView::RebuildingView(std::function<QWidget*()> content, QWidget* parent)
    : QWidget(parent), m_make(std::move(content))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void RebuildingView::rebuild()
{
    delete m_content;
    m_content = m_make();
    layout()->addWidget(m_content);
}

void RebuildingView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_content)
        rebuild();
    QWidget::changeEvent(event);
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
    box->setStyleSheet(QStringLiteral("QWidget#homeBox { border: 1px solid #B2C0C3; border-radius: 10px; }"));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->addWidget(content);
    column->addWidget(box, 0, Qt::AlignCenter);
    column->addStretch(1);
    new OrientationSizing(box, QSize(500, 0), std::nullopt);
    return outer;
}

QWidget* homeLine(const QList<SVGIcon>& icons, const QString& text, int gap)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("homeLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(4);
    for (SVGIcon icon : icons)
        row->addWidget(new IconLabel(icon, color(colors::primary), QSize(24, 24)));
    row->addSpacing(gap);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("homeLineText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(appFont(16));
    row->addWidget(label, 1);
    return line;
}

} // namespace halix::ui
