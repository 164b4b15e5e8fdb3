#pragma once

#include "models/UserRights.h"
#include "models/tree/TreeChild.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QHash>
#include <QWidget>

namespace halix::ui {

class OrvoSwitch;

// Which pages of the site console the site's restricted login may open: one switch per right.
class TreeRightsTab : public QWidget
{
    Q_OBJECT

public:
    TreeRightsTab(const PageContext& context, const TreeChild& node, QWidget* parent = nullptr);

    OrvoSwitch* switchOf(UserRights right) const { return m_switches.value(int(right)); }

private:
    void refresh();

    PageContext m_context;
    QString m_sandbox;
    QHash<int, OrvoSwitch*> m_switches;
    state::Subscription m_subscription;
};

} // namespace halix::ui
