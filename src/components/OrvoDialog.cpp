/*
 * Provides frameless modal dialogs with rounded corners, and the buttons they share. RoundedDialog
 * paints the window shape, cuts it with a mask and keeps a shadow panel inside the window behind,
 * brought up to date on each show, move, resize and hide. OrvoDialog puts a gradient title bar
 * above a given content widget; ConfirmationDialog has a fixed width and stacks a coloured bar, a
 * message and a row of actions. The cross in either bar rejects the dialog.
 */
#include "components/OrvoDialog.h"

#include "components/Buttons.h"
#include "components/CanvasPanel.h"
#include "components/ElidedLabel.h"
#include "components/FlowLayout.h"
#include "components/IconPainter.h"
#include "components/MessageLabel.h"
#include "components/RaisedShadow.h"
#include "components/RoundedMask.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// One line, cut with "…": a title may name a record.
ElidedLabel* titleLabel(const QString& title, QWidget* parent)
{
    auto* label = new ElidedLabel(QString(), parent);
    label->setFont(appFont(18, true));
    label->setFullText(title);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color(colors::lightGrey).name(QColor::HexArgb)));
    return label;
}

// The 56-high gradient bar of OrvoDialog.
class GradientBar : public QWidget
{
public:
    explicit GradientBar(int radius, QWidget* parent) : QWidget(parent), m_radius(radius) { setFixedHeight(56); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().topRight());
        gradient.setColorAt(0, color(colors::darkSlate));
        // The blend ends at the middle; the right half of the bar is plain primary.
        gradient.setColorAt(0.5, color(colors::primary));
        gradient.setColorAt(1, color(colors::primary));
        painter.fillPath(topRounded(QRectF(rect()), m_radius), gradient);
    }

public:
    // Runs clockwise from the bottom left and leaves the lower corners square. Each arc is a
    // quarter of a circle set in a corner square of twice the radius; the negative sweep turns it
    // clockwise. For a 100 by 56 rectangle and radius 20 the path goes (0, 56), (0, 20), (20, 0),
    // (80, 0), (100, 20), (100, 56).
    static QPainterPath topRounded(const QRectF& r, qreal radius)
    {
        QPainterPath path;
        if (radius <= 0) {
            path.addRect(r);
            return path;
        }
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
        return path;
    }

private:
    int m_radius;
};

} // namespace

// The buttons are not connected here: the caller wires them and adds the row to its own layout.
// The object can be a local, as in OrvoDatePicker::openCalendar().
AnswerButtons::AnswerButtons(QWidget* parent)
    : row(new QHBoxLayout),
      cancel(
          new LabeledActionButton(QStringLiteral("shared.cancel"), true, std::nullopt, color(colors::midGrey), parent)),
      ok(new LabeledActionButton(QStringLiteral("shared.ok"), true, Icon::check, color(colors::primary), parent))
{
    cancel->setObjectName(QStringLiteral("answerCancelButton"));
    ok->setObjectName(QStringLiteral("answerOkButton"));
    // Enter in the dialog then presses OK.
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(ok);
}

CloseButton::CloseButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(32, 32);
}

void CloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        QColor hover = color(colors::lightGrey);
        hover.setAlpha(40);
        painter.setBrush(hover);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(rect());
    }
    painter.setPen(QPen(color(colors::lightGrey), 2, Qt::SolidLine, Qt::RoundCap));
    // Taking 10 off each side of the 32-wide button leaves a 12-wide cross.
    const QRectF box = QRectF(rect()).adjusted(10, 10, -10, -10);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

RoundedDialog::RoundedDialog(int radius, QWidget* parent) : QDialog(parent), m_radius(radius)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Dialog);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
}

// Call this before the dialog is shown: setWindowFlags() hides a visible window, which then needs
// another show(). Asking for the current state returns early and avoids that.
void RoundedDialog::setClosesOnClickBeside(bool closes)
{
    if (closes == closesOnClickBeside())
        return;
    // A modal pop-up: Qt hands it every click while it is open and closes it on one outside it.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | (closes ? Qt::Popup : Qt::Dialog));
    // Keeps the click that closes the pop-up from being replayed to the widget under it.
    setAttribute(Qt::WA_NoMouseReplay, closes);
}

RoundedDialog::~RoundedDialog()
{
    // The panel is a child of the window behind, so it would outlive the dialog if it were not
    // deleted here.
    delete m_shadow.data();
}

// Works from the current geometry each time, so it can be called in any state and as often as
// needed. The panel is made on first need and then reused.
void RoundedDialog::placeShadow()
{
    QWidget* behind = parentWidget() ? parentWidget()->window() : nullptr;
    // After a change of parent the old panel sits in the wrong window and has to be made anew.
    if (m_shadow && m_shadow->parentWidget() != behind)
        delete m_shadow.data();
    // Resizes and moves before the first show end here; showEvent() places the panel once the
    // dialog is visible.
    if (!behind || !isVisible())
        return;
    // A panel of the dialog's shape under it, in the window behind, casts the shadow there; it
    // keeps within that window, whose edges hide the rest of the shadow anyway.
    const QRect under = QRect(behind->mapFromGlobal(geometry().topLeft()), size()) & behind->rect();
    // For example, a 450 by 200 dialog at (700, 500) of a 1000 by 600 window gets a 300 by 100
    // panel. The dialog must match the window in both directions to lose its shadow; one that is
    // as wide but lower keeps it.
    if (under.isEmpty() || (width() >= behind->width() && height() >= behind->height())) {
        // Beside the window behind, or as large as it (the editor): none of it shows around.
        if (m_shadow)
            m_shadow->hide();
        return;
    }
    if (!m_shadow) {
        m_shadow = new CanvasPanel(m_radius, behind);
        m_shadow->setObjectName(QStringLiteral("dialogShadow"));
        m_shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
        giveRaisedShadow(*m_shadow);
    }
    m_shadow->setGeometry(under);
    m_shadow->show();
    // Widgets added to that window since the last call would otherwise lie over the panel.
    m_shadow->raise();
}

void RoundedDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Cut to its shape by a mask, the window shows no pixel outside it: filling it whole keeps
    // the smoothed edge from blending with black.
    if (!mask().isEmpty())
        painter.fillRect(rect(), palette().window());
    // Without a mask this shape is all that gets painted, and the translucent background shows at
    // the corners.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, palette().window());
}

void RoundedDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A mask does not follow the window's size, so an old one would cut off a dialog that has
    // grown.
    applyMask();
    placeShadow();
}

void RoundedDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    placeShadow();
}

void RoundedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyMask();
    placeShadow();
}

void RoundedDialog::hideEvent(QHideEvent* event)
{
    // The panel lives in another window and does not disappear with the dialog. It is kept for the
    // next show.
    if (m_shadow)
        m_shadow->hide();
    QDialog::hideEvent(event);
}

void RoundedDialog::applyMask()
{
    // Square dialogs get no mask, and paintEvent() then skips the full fill.
    if (m_radius > 0)
        RoundedMask::apply(*this, m_radius);
}

// The radius is 20 or 0, and the bar and the space under the content follow it: 10 below the
// content when rounded, none when square. The dialog becomes the content's parent and so deletes
// it.
OrvoDialog::OrvoDialog(QWidget* content, const QString& title, const Icon& icon, bool rounded, QWidget* parent)
    : RoundedDialog(rounded ? 20 : 0, parent), m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new GradientBar(m_radius, this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(32, 0, 16, 0);
    barLayout->setSpacing(16);
    barLayout->addWidget(new IconLabel(icon, color(colors::lightGrey), QSize(24, 24), bar));
    m_title = titleLabel(title, bar);
    barLayout->addWidget(m_title, 1);
    m_close = new CloseButton(bar);
    barLayout->addWidget(m_close);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);

    layout->addWidget(bar);
    content->setParent(this);
    layout->addWidget(content, 1);
    // Keep the content clear of the rounded bottom corners.
    layout->addSpacing(m_radius / 2);
}

void OrvoDialog::setTitle(const QString& title)
{
    m_title->setFullText(title);
}

// The icon may be null; the message and each action must be real widgets, as they are reparented
// without a check. The actions are not connected to the dialog here, so whoever makes them decides
// which one accepts or rejects.
ConfirmationDialog::ConfirmationDialog(QWidget* icon, const QString& title, QWidget* message,
                                       const QList<QWidget*>& actions, const QColor& barColor, QWidget* parent)
    : RoundedDialog(20, parent), m_color(barColor)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new QWidget(this);
    // Same width as the whole dialog, fixed at the end of this constructor; change both together.
    m_bar->setFixedWidth(450);
    auto* barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(16, 8, 16, 8);
    barLayout->setSpacing(16);
    if (icon) {
        icon->setParent(m_bar);
        barLayout->addWidget(icon);
    }
    auto* titleText = titleLabel(title, m_bar);
    barLayout->addWidget(titleText, 1);
    m_close = new CloseButton(m_bar);
    barLayout->addWidget(m_close);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_bar);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 0);
    message->setParent(body);
    bodyLayout->addWidget(message);
    layout->addWidget(body);

    // The actions stand at the end of their row; one that does not fit beside the others with
    // the whole width of its text goes to a row below.
    auto* row = new FlowLayout(nullptr, FlowLayout::Spread::End, 0, kActionPadding / 2);
    row->setContentsMargins(kActionPadding, kActionPadding / 2, kActionPadding, kActionPadding / 2);
    row->setGap(kActionPadding);
    layout->addLayout(row);
    for (QWidget* action : actions) {
        action->setParent(this);
        row->addWidget(action);
    }
    setFixedWidth(450);
}

ConfirmationDialog* ConfirmationDialog::Text(const QList<QWidget*>& actions, QWidget* icon, const Message& message,
                                             const QString& title, const QColor& barColor, QWidget* parent)
{
    auto* label = new MessageLabel;
    label->setFont(appFont(16));
    label->setMessage(message);
    return new ConfirmationDialog(icon, title, label, actions, barColor, parent);
}

void ConfirmationDialog::paintEvent(QPaintEvent* event)
{
    // The base fills the whole window, so it has to run first or it would paint over the bar.
    RoundedDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // m_bar is a plain widget without a background of its own, so the colour painted here shows
    // behind its title. Its geometry is read at each paint and follows the bar's height. Radius 19
    // against the dialog's 20 lets the colour reach slightly further into the corners than the
    // shape beneath.
    painter.fillPath(GradientBar::topRounded(QRectF(m_bar->geometry()), 19), m_color);
}

} // namespace halix::ui
