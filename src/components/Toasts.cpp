#include "components/Toasts.h"

#include "components/IconPainter.h"
#include "components/Kit.h"
#include "components/LanguageFollower.h"
#include "components/MessageLabel.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace halix::ui {

namespace {
constexpr int kToastWidth = 500;
constexpr int kBottomGap = 32;

// Keeps a toast in place when its window is resized, and tells when that window hides.
class Follower : public QObject
{
public:
    Follower(Toast* toast) : QObject(toast), m_toast(toast) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_toast->place();
        else if (event->type() == QEvent::Hide)
            Q_EMIT m_toast->windowHidden();
        return false;
    }

private:
    Toast* m_toast;
};

// The point of `window`, in global coordinates, where its toasts show.
QPoint toastPoint(const QWidget* window)
{
    return window->mapToGlobal(QPoint(window->width() / 2, window->height() - kBottomGap - 1));
}
} // namespace

Toast::Toast(const Notification& notification, QWidget* window) : QWidget(window), m_notification(notification)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(16);
    row->addStretch(1);
    row->addWidget(new IconLabel(notification.icon, ui::color(colors::lightGrey), QSize(16, 16), this), 0,
                   Qt::AlignVCenter);
    m_label = new MessageLabel(QString(), this);
    m_label->setFont(appFont(16));
    m_label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(ui::color(colors::lightGrey).name(QColor::HexArgb)));
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_follower = new Follower(this);
    window->installEventFilter(m_follower);
    LanguageFollower::follow(this, [this] { showText(); });
}

void Toast::showText()
{
    const Message message = m_notification.message();
    m_text = message.text();
    m_label->setMessage(message);
    // Wrap only when the text does not fit on one line of the bar.
    const int room = kToastWidth - 3 * 16 - 16 - 16;
    const QString lines = messageLines(message, m_label->font(), room);
    m_label->setMinimumWidth(lines.contains(QLatin1Char('\n'))
                                 ? room
                                 : std::min(QFontMetrics(m_label->font()).horizontalAdvance(lines) + 2, room));
    place();
}

void Toast::moveTo(QWidget* window)
{
    parentWidget()->removeEventFilter(m_follower);
    setParent(window);
    window->installEventFilter(m_follower);
    place();
    show();
}

void Toast::place()
{
    QWidget* window = parentWidget();
    const int width = std::min(kToastWidth, std::max(0, window->width() - 32));
    setFixedWidth(width);
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height();
    setFixedHeight(std::max(height, sizeHint().height()));
    move((window->width() - width) / 2, window->height() - kBottomGap - this->height());
    raise();
}

void Toast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(path, m_notification.color);
}

ToastPresenter::ToastPresenter(QWidget* window, int displayMs) : m_window(window), m_displayMs(displayMs) {}

ToastPresenter::~ToastPresenter()
{
    delete m_current.data();
}

QWidget* ToastPresenter::targetWindow() const
{
    if (!m_window) {
        if (QWidget* active = QApplication::activeWindow())
            return active;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !(window->windowFlags() & Qt::Popup))
                return window;
        return nullptr;
    }
    // The window the user is looking at: the highest dialog over the main window that covers
    // the place of its toasts (the full-size editor), else the main window. A small dialog
    // leaves that place in sight, and it is closed soon after what it reports.
    const QPoint point = toastPoint(m_window);
    for (QWidget* window = QApplication::activeModalWidget(); window && window != m_window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window->isVisible() && window->frameGeometry().contains(point))
            return window;
    }
    return m_window;
}

void ToastPresenter::present(const Notification& notification)
{
    m_queue.enqueue(notification);
    if (!m_current)
        showNext();
}

void ToastPresenter::showNext()
{
    if (m_queue.isEmpty())
        return;
    QWidget* window = targetWindow();
    if (!window) {
        m_queue.clear();
        return;
    }
    m_current = new Toast(m_queue.dequeue(), window);
    m_current->show();
    Toast* shown = m_current;
    // A toast outlives the dialog it showed on: it moves to the next window when that closes.
    QObject::connect(shown, &Toast::windowHidden, &m_context, [this, shown] {
        QWidget* next = targetWindow();
        if (!next || next == shown->parentWidget() || !next->isVisible())
            return;
        shown->moveTo(next);
    });
    QTimer::singleShot(m_displayMs, &m_context, [this, shown] {
        if (m_current == shown) {
            delete shown;
            m_current = nullptr;
        }
        showNext();
    });
}

} // namespace halix::ui
