/*
 * Keeps the four input widgets and what is needed to look the site's details up again; the values
 * themselves live in the container, and refresh() copies them into the widgets.
 */
#pragma once

#include "models/tree/TreeChild.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QWidget>

namespace halix::ui {

class OrvoIntegerField;
class OrvoSwitch;

// A site's internal numbering range and call limits, saved with the node.
class TreeInternalTab : public QWidget
{
    Q_OBJECT

public:
    TreeInternalTab(const PageContext& context, const TreeChild& node, QWidget* parent = nullptr);

    OrvoIntegerField* fromField() const { return m_from; }
    OrvoIntegerField* toField() const { return m_to; }
    OrvoIntegerField* externalLimitField() const { return m_external; }
    OrvoSwitch* limitAllSwitch() const { return m_limitAll; }

private:
    void refresh();

    PageContext m_context;
    // The only part of the node kept, as the key to its details.
    QString m_sandbox;
    OrvoIntegerField* m_from;
    OrvoIntegerField* m_to;
    OrvoIntegerField* m_external;
    OrvoSwitch* m_limitAll;
    state::Subscription m_subscription;
};

} // namespace halix::ui
