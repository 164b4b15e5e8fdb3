/*
 * Shows a column of action buttons over a dimmed window and closes on a choice, a press beside the
 * panel or Escape. The menu is a child widget stretched over its window, not a window of its own.
 * Entries must be added before popup, which sizes and places the panel from the size hint they
 * give it.
 */
#include "components/dialplan/ActionMenu.h"

#include "components/Buttons.h"
#include "constants/DialplanEditorTheme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace halix::ui {

namespace {
constexpr int kHorizontalPadding = 16;
constexpr int kVerticalPadding = 8;
constexpr int kSpacing = 8;
} // namespace

ActionMenu::ActionMenu(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("actionMenuPanel"));
    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    m_column->setSpacing(kSpacing);
    window->installEventFilter(this);
}

LabeledActionButton* ActionMenu::addEntry(const QString& labelKey, Icon icon, const QColor& color)
{
    auto* button = new LabeledActionButton(labelKey, true, icon, color, m_panel);
    m_column->addWidget(button);
    // Connected before the caller gets the button, so by Qt's connection order the menu closes
    // before the caller's slot runs. The button outlives that slot, as deletion on close is
    // deferred to the event loop.
    connect(button, &LabeledActionButton::tapped, this, &QWidget::close);
    m_entries.append(button);
    return button;
}

void ActionMenu::popup(const QWidget* from, const QRectF& anchor, QPoint offset)
{
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    QRect panel(QPoint(), m_panel->sizeHint());
    panel.moveCenter(from->mapTo(window, anchor.center()).toPoint() + offset);
    // A panel 200 wide in a window 800 wide may have its left edge from 0 to 600, so 700 becomes
    // 600. The inner max keeps the bounds in order when the panel is wider than the window and
    // pins it to 0.
    panel.moveLeft(std::clamp(panel.left(), 0, std::max(0, width() - panel.width())));
    panel.moveTop(std::clamp(panel.top(), 0, std::max(0, height() - panel.height())));
    m_panel->setGeometry(panel);
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

QRect ActionMenu::panelRect() const
{
    return m_panel->geometry();
}

bool ActionMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The backdrop follows the window's size; the panel stays where popup put it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ActionMenu::keyPressEvent(QKeyEvent* event)
{
    // The window below gets no key while the menu is open.
    event->accept();
    if (event->key() == Qt::Key_Escape)
        close();
}

void ActionMenu::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press on the panel between two entries also propagates to the menu, so the position
    // decides whether it closes.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void ActionMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kMenuBackdrop));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(m_panel->geometry()), kRadius, kRadius);
    painter.fillPath(plate, palette().window());
}

} // namespace halix::ui
