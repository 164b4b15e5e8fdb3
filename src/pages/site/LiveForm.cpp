/*
 * Runs each field's update step once when it is added, then again, in the order added, on every
 * refresh() and language change.
 */
#include "pages/site/LiveForm.h"

#include <QEvent>

namespace halix::ui {

LiveForm::LiveForm(QWidget* parent) : QWidget(parent) {}

void LiveForm::onRefresh(std::function<void()> step)
{
    step();
    m_steps.push_back(std::move(step));
}

void LiveForm::refresh()
{
    for (const auto& step : m_steps)
        step();
}

void LiveForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

} // namespace halix::ui
