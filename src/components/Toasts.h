#pragma once

#include "utils/NotificationUtils.h"

#include <QPointer>
#include <QQueue>
#include <QWidget>

namespace halix::ui {

// One notification bar: the icon and the text on the notification's colour.
class Toast : public QWidget
{
    Q_OBJECT

public:
    Toast(const Notification& notification, QWidget* window);
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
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
    QString m_text;
    QColor m_color;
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
