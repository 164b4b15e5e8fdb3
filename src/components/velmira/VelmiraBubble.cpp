#include "components/velmira/VelmiraBubble.h"

#include "components/IconPainter.h"
#include "constants/Theme.h"
#include "constants/Velmira.h"
#include "i18n/Translation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace halix::ui {

namespace {

QLinearGradient bubbleGradient(const QRectF& r)
{
    QLinearGradient g(r.bottomLeft(), r.topRight());
    g.setColorAt(0, QColor::fromRgba(kColorDarkSlateTranslucent));
    g.setColorAt(1, QColor::fromRgba(kColorPrimary));
    return g;
}

QPainterPath cornerPath(const QRectF& r, std::array<bool, 4> rounded, qreal radius)
{
    QPainterPath path;
    const qreal d = 2 * radius;
    path.moveTo(r.left() + (rounded[0] ? radius : 0), r.top());
    if (rounded[1]) {
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    } else {
        path.lineTo(r.topRight());
    }
    if (rounded[2]) {
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(r.bottomRight());
    }
    if (rounded[3]) {
        path.lineTo(r.left() + radius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(r.bottomLeft());
    }
    if (rounded[0]) {
        path.lineTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        path.lineTo(r.topLeft());
    }
    path.closeSubpath();
    return path;
}

// The speech box: the bubble gradient rounded 10.
class SpeechBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(path, bubbleGradient(rect()));
    }
};

} // namespace

VelmiraAvatarButton::VelmiraAvatarButton(bool anchoredRight, QWidget* parent)
    : QAbstractButton(parent), m_anchoredRight(anchoredRight)
{
    setObjectName(QStringLiteral("velmiraAvatar"));
    setFixedSize(72, 72);
    setCursor(Qt::PointingHandCursor);
}

void VelmiraAvatarButton::setOpened(bool opened)
{
    m_opened = opened;
    update();
}

std::array<bool, 4> VelmiraAvatarButton::roundedCorners() const
{
    if (!m_opened)
        return {true, true, true, true};
    // Open: for a right anchor the top-right and bottom-left corners, else top-left and
    // bottom-right.
    return m_anchoredRight ? std::array<bool, 4>{false, true, false, true}
                           : std::array<bool, 4>{true, false, true, false};
}

void VelmiraAvatarButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPainterPath path = cornerPath(QRectF(rect()), roundedCorners(), kVelmiraBorderRadius);
    p.fillPath(path, bubbleGradient(rect()));
    p.setClipPath(path);
    static const QPixmap avatar(QStringLiteral(":/resources/human_velmira_left.png"));
    if (!avatar.isNull())
        p.drawPixmap(rect(), avatar);
    if (isDown()) {
        QColor overlay = QColor::fromRgba(kColorLightGrey);
        overlay.setAlpha(10);
        p.fillPath(path, overlay);
    }
}

VelmiraBubble::VelmiraBubble(bool anchoredRight, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("velmiraBubble"));
    setFixedWidth(int(kVelmiraContainerWidth(kVelmiraDefaultWidth)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_speech = new SpeechBox(this);
    auto* speechRow = new QHBoxLayout(m_speech);
    speechRow->setContentsMargins(16, 8, 16, 8);
    speechRow->setSpacing(8);
    m_iconLabel = new IconLabel(SVGIcon::ai_bulb, Qt::white, QSize(24, 24), m_speech);
    m_text = new QLabel(m_speech);
    m_text->setObjectName(QStringLiteral("velmiraText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(appFont(16));
    m_text->setMaximumHeight(m_text->fontMetrics().lineSpacing() * 3 + 4);
    speechRow->addWidget(m_iconLabel);
    speechRow->addWidget(m_text, 1);
    m_avatar = new VelmiraAvatarButton(anchoredRight, this);
    connect(m_avatar, &QAbstractButton::clicked, this, &VelmiraBubble::avatarPressed);
    if (anchoredRight) {
        row->addStretch(1);
        row->addWidget(m_speech, 0, Qt::AlignVCenter);
        row->addWidget(m_avatar);
    } else {
        row->addWidget(m_avatar);
        row->addWidget(m_speech, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
    m_speech->setMaximumWidth(width() - m_avatar->width() - 8);
    m_speech->installEventFilter(this);
    m_avatar->installEventFilter(this);
}

void VelmiraBubble::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Q_EMIT shownRegionChanged();
}

bool VelmiraBubble::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        Q_EMIT shownRegionChanged();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void VelmiraBubble::changeEvent(QEvent* event)
{
    // The text of a key follows the interface language; a text from the assistant stays.
    if (event->type() == QEvent::LanguageChange)
        setStatus(m_status);
    QWidget::changeEvent(event);
}

QString VelmiraBubble::textKey(const VelmiraStatus& s)
{
    if (s.isWaiting)
        return QStringLiteral("velmira.one_moment");
    if (s.dialplanPropositionMode)
        return QStringLiteral("velmira.proposition");
    if (s.talkingMode)
        return QStringLiteral("velmira.im_listening");
    if (s.isOpened)
        return QStringLiteral("velmira.what_adjustments");
    return QStringLiteral("velmira.need_help");
}

std::optional<SVGIcon> VelmiraBubble::icon(const VelmiraStatus& s)
{
    if (s.talkingMode)
        return SVGIcon::microphone;
    if (!s.isOpened && !s.isWaiting && !s.dialplanPropositionMode)
        return SVGIcon::ai_bulb;
    return std::nullopt;
}

QRegion VelmiraBubble::shownRegion() const
{
    QRegion shown(m_avatar->geometry());
    if (m_speech->isVisibleTo(this))
        shown += m_speech->geometry();
    return shown;
}

void VelmiraBubble::setSpeechShown(bool shown)
{
    m_speech->setVisible(shown);
}

QString VelmiraBubble::text() const
{
    return m_text->text();
}

void VelmiraBubble::setRowWidth(int width)
{
    if (width == this->width())
        return;
    setFixedWidth(width);
    m_speech->setMaximumWidth(width - m_avatar->width() - 8);
    setStatus(m_status);
}

void VelmiraBubble::setStatus(const VelmiraStatus& status)
{
    m_status = status;
    const QString text = status.displayText ? *status.displayText : getTranslation(textKey(status));
    m_text->setText(text);
    m_icon = icon(status);
    m_iconLabel->setVisible(m_icon.has_value());
    // As wide as the text on one line, up to the room beside the avatar; longer texts wrap.
    const QMargins margins = m_speech->layout()->contentsMargins();
    const int room = m_speech->maximumWidth() - margins.left() - margins.right() -
                     (m_icon ? m_iconLabel->width() + m_speech->layout()->spacing() : 0);
    m_text->setFixedWidth(std::min(m_text->fontMetrics().horizontalAdvance(text) + 1, room));
    if (m_icon)
        m_iconLabel->setIcon(*m_icon, Qt::white);
    m_avatar->setOpened(status.isOpened);
}

} // namespace halix::ui
