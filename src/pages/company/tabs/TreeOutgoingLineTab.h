/*
 * Declares a tab widget that presents one trunk through switches, text fields, a port field and a
 * status label. The accessors hand out the live widgets, not their values, so a caller reads or
 * changes the field itself.
 */
#pragma once

#include "models/tree/TreeChild.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QWidget>

class QLabel;

namespace halix::ui {

class OrvoIntegerField;
class OrvoSwitch;
class OrvoTextField;

// A site's outgoing SIP trunk and its registration status; empty without a trunk.
class TreeOutgoingLineTab : public QWidget
{
    Q_OBJECT

public:
    TreeOutgoingLineTab(const PageContext& context, const TreeChild& node, QWidget* parent = nullptr);

    OrvoSwitch* activeSwitch() const { return m_active; }
    OrvoTextField* domainField() const { return m_domain; }
    OrvoIntegerField* portField() const { return m_port; }
    OrvoSwitch* credentialsSwitch() const { return m_credentials; }
    OrvoTextField* usernameField() const { return m_username; }
    OrvoTextField* passwordField() const { return m_password; }
    OrvoSwitch* registerSwitch() const { return m_register; }
    QLabel* statusText() const { return m_status; }

private:
    void refresh();

    PageContext m_context;
    QString m_sandbox;
    // The widget pointers start null, so an accessor returns null for a field that has not been
    // built.
    OrvoSwitch* m_active = nullptr;
    OrvoTextField* m_domain = nullptr;
    OrvoIntegerField* m_port = nullptr;
    OrvoSwitch* m_credentials = nullptr;
    OrvoTextField* m_username = nullptr;
    OrvoTextField* m_password = nullptr;
    OrvoSwitch* m_register = nullptr;
    QLabel* m_status = nullptr;
    // Declared last and so destroyed first, ahead of the context and sandbox above.
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace halix::ui
