#pragma once

#include "state/Subscription.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace halix::ui {

// A form whose fields stay while it shows: every holder it follows calls refresh(), which
// gives each field its current value (a field being edited keeps its text). A language change
// refreshes it too, so that steps which make translated choices make them again.
class LiveForm : public QWidget
{
public:
    explicit LiveForm(QWidget* parent = nullptr);

    void keep(state::Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }
    // Adds a step of refresh() and runs it once.
    void onRefresh(std::function<void()> step);
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::vector<state::Subscription> m_subscriptions;
    std::vector<std::function<void()>> m_steps;
};

} // namespace halix::ui
