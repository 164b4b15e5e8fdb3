#include "components/LanguageFollower.h"

#include <QEvent>
#include <QWidget>

namespace halix::ui {

LanguageFollower::LanguageFollower(QWidget* widget, std::function<void()> apply, bool afterChildren)
    : QObject(widget), m_apply(std::move(apply)), m_afterChildren(afterChildren)
{}

void LanguageFollower::follow(QWidget* widget, std::function<void()> apply)
{
    apply();
    onChange(widget, std::move(apply));
}

void LanguageFollower::onChange(QWidget* widget, std::function<void()> apply)
{
    new LanguageFollower(widget, std::move(apply), false);
}

void LanguageFollower::remeasure(QWidget* widget, std::function<void()> measure)
{
    new LanguageFollower(widget, std::move(measure), true);
}

bool LanguageFollower::event(QEvent* event)
{
    // A widget sends its language change on to every child object.
    if (event->type() == QEvent::LanguageChange) {
        if (!m_afterChildren) {
            m_apply();
        } else if (!m_pending) {
            // The change goes on to the widget's later children after this one: measure once
            // it has reached them all.
            m_pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_pending = false;
                    m_apply();
                },
                Qt::QueuedConnection);
        }
        return true;
    }
    return QObject::event(event);
}

} // namespace halix::ui
