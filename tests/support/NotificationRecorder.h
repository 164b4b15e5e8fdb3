#pragma once

#include "utils/NotificationUtils.h"

#include <QList>

namespace halix::test {

// Records the notifications shown while it lives, in place of the toasts.
class NotificationRecorder
{
public:
    NotificationRecorder() : m_sink(std::make_shared<Sink>()) { m_previous = NotificationUtils::setPresenter(m_sink); }
    ~NotificationRecorder() { NotificationUtils::setPresenter(std::move(m_previous)); }

    const QList<Notification>& notifications() const { return m_sink->shown; }
    // The translation keys shown, in order.
    QStringList keys() const
    {
        QStringList keys;
        for (const auto& n : m_sink->shown)
            keys.append(n.key);
        return keys;
    }
    void clear() { m_sink->shown.clear(); }

private:
    struct Sink : NotificationPresenter
    {
        void present(const Notification& notification) override { shown.append(notification); }
        QList<Notification> shown;
    };
    std::shared_ptr<Sink> m_sink;
    std::shared_ptr<NotificationPresenter> m_previous;
};

} // namespace halix::test
