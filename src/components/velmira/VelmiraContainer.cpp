#include "components/velmira/VelmiraContainer.h"

#include "components/Buttons.h"
#include "components/FlowLayout.h"
#include "components/IconPainter.h"
#include "components/OrvoTextField.h"
#include "components/OverlayMask.h"
#include "components/PendingReports.h"
#include "components/velmira/VelmiraBubble.h"
#include "components/velmira/VelmiraRecorderWaves.h"
#include "constants/DialplanEditorTheme.h"
#include "constants/Velmira.h"
#include "controllers/velmira/VelmiraController.h"
#include "utils/Tasks.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace halix::ui {

namespace {

// The rounded box: canvas colour while open, transparent while closed.
class VelmiraBox : public QWidget
{
public:
    using QWidget::QWidget;
    void setOpened(bool opened)
    {
        m_opened = opened;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_opened)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kVelmiraBorderRadius, kVelmiraBorderRadius);
        p.fillPath(path, QColor::fromRgba(kColorCanvas));
    }

private:
    bool m_opened = false;
};

QToolButton* iconButton(const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QColor disabledColor()
{
    return QColor::fromRgba(kColorMidGreyTranslucent);
}

} // namespace

VelmiraContainer::VelmiraContainer(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_velmira(container.get(velmiraControllerProvider)),
      m_folder(std::make_unique<QTemporaryDir>())
{
    setObjectName(QStringLiteral("velmiraContainer"));
    if (m_folder->isValid())
        m_recordingPath = m_folder->path() + QStringLiteral("/request.wav");

    auto* outer = new QVBoxLayout(this);
    const int pad = int(kVelmiraPadding);
    outer->setContentsMargins(pad, pad, pad, pad);
    auto* box = new VelmiraBox(this);
    m_box = box;
    box->setFixedWidth(int(kVelmiraContainerWidth(kVelmiraDefaultWidth)) + 8);
    box->setMaximumHeight(500);
    outer->addWidget(box);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(box);
    // Top-right anchor: 8 on the left, none on the right.
    column->setContentsMargins(8, 0, 0, 0);
    column->setSpacing(0);
    m_bubble = new VelmiraBubble(true, box);
    column->addWidget(m_bubble);

    m_inputRow = new QWidget(box);
    m_inputRow->setObjectName(QStringLiteral("velmiraInputRow"));
    auto* row = new QHBoxLayout(m_inputRow);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    m_waves = new VelmiraRecorderWaves(m_inputRow);
    row->addWidget(m_waves, 1);

    OrvoTextField::Options options;
    options.maxLines = 5;
    options.width = 360;
    m_field = OrvoTextField::Standard(m_velmira.get().userRequest, QStringLiteral("velmira.talk"), options, m_inputRow);
    m_field->setObjectName(QStringLiteral("velmiraRequest"));
    connect(m_field, &OrvoFieldBase::changed, this, [this](const QString& text) {
        VelmiraStatus s = m_velmira.get();
        if (s.userRequest == text)
            return;
        s.userRequest = text;
        m_velmira.updateState(std::move(s));
    });
    row->addWidget(m_field, 1);
    // Send follows the text being typed, not only the request reported after the quiet period.
    connect(m_field, &OrvoFieldBase::textEdited, this, [this] { updateSendButton(); });

    // The three actions keep the width of their words: where the row is too narrow for them side
    // by side, they wrap, spread evenly over the free width.
    m_proposalButtons = new QWidget(m_inputRow);
    m_proposalButtons->setObjectName(QStringLiteral("velmiraProposal"));
    auto* proposals = new FlowLayout(m_proposalButtons, FlowLayout::Spread::SpaceEvenly, 4, 4);
    auto* cancel = new LabeledActionButton(QStringLiteral("shared.cancel"), true, SVGIcon::delete_, kColorPostalDark,
                                           m_proposalButtons);
    // The editor's fields drop their edits before the former dialplan is put back.
    QObject::connect(cancel, &LabeledActionButton::tapped, cancel, [this] {
        dropPendingEdits(window());
        m_velmira.cancelDialplan();
    });
    auto* edit = new LabeledActionButton(QStringLiteral("shared.edit"), true, SVGIcon::tablet_writing,
                                         QColor::fromRgba(kColorPrimary), m_proposalButtons);
    QObject::connect(edit, &LabeledActionButton::tapped, edit, [this] { m_velmira.editDialplan(); });
    auto* validate = new LabeledActionButton(QStringLiteral("shared.validate"), true, SVGIcon::check,
                                             QColor::fromRgba(kColorSuccess), m_proposalButtons);
    QObject::connect(validate, &LabeledActionButton::tapped, validate, [this] { m_velmira.validateDialplan(); });
    cancel->setObjectName(QStringLiteral("velmiraCancel"));
    edit->setObjectName(QStringLiteral("velmiraEdit"));
    validate->setObjectName(QStringLiteral("velmiraValidate"));
    m_cancel = cancel;
    m_edit = edit;
    m_validate = validate;
    proposals->addWidget(cancel);
    proposals->addWidget(edit);
    proposals->addWidget(validate);
    row->addWidget(m_proposalButtons, 1);

    m_mic = iconButton("velmiraMicrophone", m_inputRow);
    m_send = iconButton("velmiraSend", m_inputRow);
    row->addWidget(m_mic);
    row->addWidget(m_send);
    column->addWidget(m_inputRow);

    connect(m_bubble, &VelmiraBubble::avatarPressed, this, [this] { m_velmira.toggleOpen(!m_velmira.get().isOpened); });
    connect(m_bubble, &VelmiraBubble::shownRegionChanged, this, [this] { updateMask(); });
    connect(m_mic, &QAbstractButton::clicked, this, [this] { pressMicrophone(); });
    connect(m_send, &QAbstractButton::clicked, this, [this] { pressSend(); });

    m_subscription = m_velmira.listen([this] { refresh(); });
    refresh();
}

VelmiraContainer::~VelmiraContainer()
{
    // The recording ends with the panel; the file goes with its folder.
    if (m_velmira.get().talkingMode)
        m_velmira.toggleOpen(false);
    // The bubble's children go after this body, with the panel no longer whole: their last
    // moves must not reach its mask.
    disconnect(m_bubble, nullptr, this, nullptr);
}

void VelmiraContainer::setAvailableWidth(int width)
{
    const int pad = int(kVelmiraPadding);
    const int full = int(kVelmiraContainerWidth(kVelmiraDefaultWidth));
    // No narrower than the avatar beside a few words, and the input row's buttons.
    const int row = std::clamp(width - 2 * pad - 8, 240, full);
    if (m_box->width() == row + 8 && m_bubble->width() == row)
        return;
    m_box->setFixedWidth(row + 8);
    m_bubble->setRowWidth(row);
    m_box->adjustSize();
    adjustSize();
    updateMask();
    update();
}

void VelmiraContainer::setGivingWay(bool givingWay)
{
    if (m_givingWay == givingWay)
        return;
    m_givingWay = givingWay;
    refresh();
}

QRegion VelmiraContainer::shownRegion() const
{
    if (m_velmira.get().isOpened)
        return QRegion(rect());
    return m_bubble->shownRegion().translated(m_bubble->mapTo(this, QPoint(0, 0)));
}

QString VelmiraContainer::microphoneIcon() const
{
    return m_velmira.get().talkingMode ? QStringLiteral("check") : QStringLiteral("microphone");
}

bool VelmiraContainer::microphoneDimmed() const
{
    const VelmiraStatus& s = m_velmira.get();
    return s.isWaiting || s.dialplanPropositionMode;
}

void VelmiraContainer::refresh()
{
    const VelmiraStatus& s = m_velmira.get();
    static_cast<VelmiraBox*>(m_box)->setOpened(s.isOpened);
    m_bubble->setStatus(s);
    m_bubble->setSpeechShown(s.isOpened || !m_givingWay);
    m_inputRow->setVisible(s.isOpened);
    if (s.talkingMode) {
        m_inputRow->setFixedHeight(64);
    } else {
        m_inputRow->setMinimumHeight(0);
        m_inputRow->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    m_waves->setVisible(s.talkingMode);
    m_waves->setRecorder(s.talkingMode ? m_velmira.recorder() : nullptr);
    m_field->setVisible(!s.talkingMode && !s.dialplanPropositionMode);
    m_field->setEnabled(!s.talkingMode && !s.isWaiting);
    m_field->setValue(s.userRequest);
    m_proposalButtons->setVisible(s.dialplanPropositionMode);

    m_mic->setIcon(tintedIcon(s.talkingMode ? SVGIcon::check : SVGIcon::microphone,
                              microphoneDimmed() ? disabledColor() : QColor::fromRgba(kColorPrimary), QSize(24, 24)));
    updateSendButton();
    m_box->adjustSize();
    adjustSize();
    updateMask();
    update();
}

bool VelmiraContainer::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The panel stands outside any layout: when its content asks for another size (words of
    // another language, actions wrapping to more rows), it takes it.
    if (event->type() == QEvent::LayoutRequest && layout()->hasHeightForWidth()) {
        const int needed = layout()->totalHeightForWidth(width());
        if (needed != height()) {
            resize(width(), needed);
            updateMask();
        }
    }
    return handled;
}

void VelmiraContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void VelmiraContainer::updateMask()
{
    OverlayMask::apply(*this, shownRegion());
    Q_EMIT shownRegionChanged();
}

void VelmiraContainer::updateSendButton()
{
    const VelmiraStatus& s = m_velmira.get();
    // An edit still in the field's quiet period counts: send delivers it first.
    const QString request = m_field->hasPendingReport() ? m_field->text() : s.userRequest;
    const bool canSend = !s.dialplanPropositionMode && !s.isWaiting && !s.talkingMode && !request.isEmpty();
    m_send->setEnabled(canSend);
    m_send->setIcon(
        tintedIcon(SVGIcon::send, canSend ? QColor::fromRgba(kColorPrimary) : disabledColor(), QSize(24, 24)));
}

void VelmiraContainer::pressMicrophone()
{
    const VelmiraStatus& s = m_velmira.get();
    if (s.isWaiting || s.dialplanPropositionMode || m_recordingPath.isEmpty())
        return;
    m_velmira.toggleTalkingMode(!s.talkingMode, m_recordingPath);
}

void VelmiraContainer::pressSend()
{
    // The field's edit not yet reported becomes the request first, and the other fields' edits
    // reach the document sent with it.
    flushAllPendingReports();
    const VelmiraStatus& s = m_velmira.get();
    if (s.dialplanPropositionMode || s.isWaiting || s.talkingMode || s.userRequest.isEmpty())
        return;
    startDetached(m_velmira.sendRequest(), this);
}

void VelmiraContainer::paintEvent(QPaintEvent*)
{
    if (!m_velmira.get().isOpened)
        return;
    // The open panel's soft shadow around the box.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor shadow = QColor::fromRgba(kDrawerShadowColor);
    const QRectF box = QRectF(m_box->geometry());
    for (int i = 7; i > 0; --i) {
        shadow.setAlphaF(0.3 / 7 * (8 - i) / 2);
        QPainterPath path;
        path.addRoundedRect(box.adjusted(-i, -i, i, i), kVelmiraBorderRadius + i, kVelmiraBorderRadius + i);
        p.fillPath(path, shadow);
    }
}

} // namespace halix::ui
