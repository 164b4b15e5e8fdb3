#pragma once

#include "utils/NotificationUtils.h"

#include <QPointer>
#include <QQueue>
#include <QWidget>

namespace halix::ui {

class MessageLabel;

// One notification bar: the icon and the text on the notification's colour, in the language of
// the moment.
class Toast : public QWidget
{
    Q_OBJECT

public:
    Toast(const Notification& notification, QWidget* window);
    QString text() const { return m_text; }
    QColor color() const { return m_notification.color; }
    // 500 wide, centred, 32 above the bottom edge of its window.
    void place();
    // Shows the toast on `window` instead.
    void moveTo(QWidget* window);

Q_SIGNALS:
    // Its window was hidden (a dialog closing).
    void windowHidden();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Shows the notification's text as the language now reads it.
    void showText();

    Notification m_notification;
    MessageLabel* m_label;
    QString m_text;
    QObject* m_follower;
};

// Shows notifications as toasts at the bottom of the window the user is looking at, one at a
// time: a new one waits behind the one on screen.
class ToastPresenter : public NotificationPresenter
{
public:
    static constexpr int kDisplayMs = 4000;

    explicit ToastPresenter(QWidget* window = nullptr, int displayMs = kDisplayMs);
    ~ToastPresenter() override;

    void present(const Notification& notification) override;

    Toast* current() const { return m_current; }
    int waiting() const { return int(m_queue.size()); }

private:
    void showNext();
    QWidget* targetWindow() const;

    QPointer<QWidget> m_window;
    int m_displayMs;
    QQueue<Notification> m_queue;
    QPointer<Toast> m_current;
    QObject m_context;
};

} // namespace halix::ui
