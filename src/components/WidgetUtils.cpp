#include "components/WidgetUtils.h"

#include "components/IconPainter.h"
#include "components/OrvoForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// A label that cuts its text with an ellipsis when it is too long.
class ElidedLabel : public QLabel
{
public:
    ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setMinimumWidth(20);
        setToolTip(text);
        QLabel::setText(text);
    }
    QSize sizeHint() const override
    {
        return QSize(fontMetrics().horizontalAdvance(m_full) + 2, QLabel::sizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
        QLabel::resizeEvent(event);
    }

private:
    QString m_full;
};

class IconButtonBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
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
};

class TranslatedTip : public QToolButton
{
public:
    TranslatedTip(const QString& key, QWidget* parent) : QToolButton(parent), m_key(key) { setToolTip(translate(key)); }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            setToolTip(translate(m_key));
        QToolButton::changeEvent(event);
    }

private:
    QString m_key;
};

class Banner : public QWidget
{
public:
    explicit Banner(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A ribbon across the bottom-right corner.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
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
        m_banner->raise();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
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
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color(colors::lightGrey).name(QColor::HexArgb)));
    row->addWidget(label, 1);
    row->addStretch(1);
    return tab;
}

QWidget* TabUtils::getTabContent(const QList<QWidget*>& children, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new OrvoForm(children, OrvoForm::Spread::SpaceEvenly, 8);
    scroll->setWidget(form);
    return scroll;
}

QWidget* ButtonUtils::generateIconButton(const Icon& icon, std::function<void()> onPressed, const QString& labelKey,
                                         QWidget* parent)
{
    auto* box = new IconButtonBox(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new TranslatedTip(labelKey, box);
    button->setIcon(tintedIcon(icon, color(colors::lightGrey), QSize(16, 16)));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                                         "QToolButton:hover { background: rgba(223, 230, 233, 10); }"));
    QObject::connect(button, &QToolButton::clicked, box, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    layout->addWidget(button);
    box->setFixedSize(48, 48);
    return box;
}

QString BannerUtils::bannerText()
{
    return QStringLiteral("v.") + QStringLiteral(HALIX_VERSION);
}

QWidget* BannerUtils::getWithBanner(QWidget* child, QWidget* parent)
{
    return new BannerHost(child, parent);
}

} // namespace halix::ui
