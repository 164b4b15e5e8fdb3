#include "components/LanguageFollower.h"

#include <QEvent>
#include <QWidget>

namespace halix::ui {

LanguageFollower::LanguageFollower(QWidget* widget, std::function<void()> apply)
    : QObject(widget), m_apply(std::move(apply))
{}

void LanguageFollower::follow(QWidget* widget, std::function<void()> apply)
{
    apply();
    onChange(widget, std::move(apply));
}

void LanguageFollower::onChange(QWidget* widget, std::function<void()> apply)
{
    new LanguageFollower(widget, std::move(apply));
}

bool LanguageFollower::event(QEvent* event)
{
    // A widget sends its language change on to every child object.
    if (event->type() == QEvent::LanguageChange) {
        m_apply();
        return true;
    }
    return QObject::event(event);
}

} // namespace halix::ui
