#pragma once

#include "utils/NotificationUtils.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace halix::test {

// Records the notifications shown through `container` while it lives, in place of its
// presenter, which it puts back when it goes (if the container is still there).
class NotificationRecorder
{
public:
    explicit NotificationRecorder(state::Container& container) : m_container(&container)
    {
        auto& holder = container.get(notificationPresenterProvider);
        m_previous = holder.get();
        holder.set(m_sink);
    }
    ~NotificationRecorder()
    {
        if (m_container)
            m_container->get(notificationPresenterProvider).set(std::move(m_previous));
    }
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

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
    QPointer<state::Container> m_container;
    std::shared_ptr<Sink> m_sink = std::make_shared<Sink>();
    std::shared_ptr<NotificationPresenter> m_previous;
};

} // namespace halix::test
