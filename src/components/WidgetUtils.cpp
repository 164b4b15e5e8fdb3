/*
 * Builds tab headers, scrollable tab contents, icon buttons and a version ribbon laid over a
 * widget. The ribbon is a fixed-size child that its host keeps outside the layout and moves to the
 * corner on each resize, so it covers the content without taking room from it.
 */
#include "components/WidgetUtils.h"

#include "components/ElidedLabel.h"
#include "components/IconButton.h"
#include "components/IconPainter.h"
#include "components/OrvoForm.h"
#include "components/PlainScrollArea.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

class Banner : public QWidget
{
public:
    explicit Banner(QWidget* parent) : QWidget(parent)
    {
        // Clicks pass through to the content below the ribbon.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A ribbon across the bottom-right corner.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With the origin in the corner and the axes turned, the band's centre (0, -38) lands near
        // (93, 93) of the 120 square. At 140 the band is longer than the corner is wide there, so
        // the widget's edges cut its ends.
        painter.translate(width(), height());
        painter.rotate(-45);
        const QRectF band(-70, -48, 140, 20);
        painter.fillRect(band, color(colors::primary));
        painter.setPen(Qt::white);
        painter.setFont(appFont(12));
        painter.drawText(band, Qt::AlignCenter, BannerUtils::bannerText());
    }
};

class BannerHost : public QWidget
{
public:
    BannerHost(QWidget* child, QWidget* parent) : QWidget(parent), m_banner(new Banner(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
        // The banner was created before the child joined the host, so it has to be raised above
        // it.
        m_banner->raise();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // A host of 800 by 600 puts the banner at (680, 480).
        m_banner->move(width() - m_banner->width(), height() - m_banner->height());
        m_banner->raise();
        QWidget::resizeEvent(event);
    }

private:
    Banner* m_banner;
};

} // namespace

QWidget* TabUtils::getTab(const Icon& icon, const QString& text, QWidget* parent)
{
    auto* tab = new QWidget(parent);
    tab->setFixedHeight(43);
    auto* row = new QHBoxLayout(tab);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new IconLabel(icon, color(colors::lightGrey), QSize(16, 16), tab));
    auto* label = new ElidedLabel(text, tab);
    label->setFont(appFont(16, true));
    // HexArgb keeps the colour's alpha in the style sheet.
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color(colors::lightGrey).name(QColor::HexArgb)));
    row->addWidget(label);
    row->addStretch(1);
    return tab;
}

QWidget* TabUtils::getTabContent(const QList<QWidget*>& children, QWidget* parent)
{
    auto* form = new OrvoForm(children, OrvoForm::Spread::SpaceEvenly, 8);
    // Columns that fit side by side by their own widths stay side by side, closer together.
    form->flow()->setPaddingGivesWay(true);
    return new PlainScrollArea(form, PlainScrollArea::Axes::VerticalOnly, parent);
}

IconButton* ButtonUtils::generateIconButton(const Icon& icon, const QString& labelKey, QWidget* parent)
{
    return new IconButton(icon, labelKey, parent);
}

QString BannerUtils::bannerText()
{
    // HALIX_VERSION must be a string literal, as QStringLiteral accepts nothing else; "1.2" gives
    // "v.1.2".
    return QStringLiteral("v.") + QStringLiteral(HALIX_VERSION);
}

QWidget* BannerUtils::getWithBanner(QWidget* child, QWidget* parent)
{
    // The host's layout reparents `child`, so the host owns it from here on.
    return new BannerHost(child, parent);
}

} // namespace halix::ui
