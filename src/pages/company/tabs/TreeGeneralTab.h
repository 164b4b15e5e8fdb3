/*
 * Keeps the tab's widgets together with the page, context and node they act for. The constructor
 * creates the widgets, and refresh(), called through m_subscription's listener, rewrites their
 * values from the held details.
 */
#pragma once

#include "models/tree/TreeChild.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;

namespace halix::ui {

class ClipboardButton;
class LabeledActionButton;
class OrvoIntegerField;
class OrvoTextField;
class TreePage;
template <class T> class OrvoCombobox;

// A node's name, identifiers, password, logo, users and (for a site) limit, and the way into
// a site's own administration.
class TreeGeneralTab : public QWidget
{
    Q_OBJECT

public:
    TreeGeneralTab(std::shared_ptr<const TreePage> page, const PageContext& context, const TreeChild& node,
                   QWidget* parent = nullptr);

    OrvoTextField* nameField() const { return m_name; }
    OrvoTextField* passwordField() const { return m_password; }
    OrvoIntegerField* usersField() const { return m_users; }
    // Null unless the node is a site whose details have a type other than 4.
    OrvoIntegerField* userLimitField() const { return m_userLimit; }
    OrvoCombobox<qint64>* channelField() const { return m_channels; }
    // Null when the node is no site or the rules refuse access.
    LabeledActionButton* accessButton() const { return m_access; }
    QLabel* logo() const { return m_logo; }

    QCoro::Task<> uploadLogo();
    void confirmPasswordReset();
    void accessPbx();

private:
    void refresh();

    // Shared ownership keeps the page alive for accessPbx().
    std::shared_ptr<const TreePage> m_page;
    PageContext m_context;
    TreeChild m_node;
    QLabel* m_logo;
    LabeledActionButton* m_access = nullptr;
    OrvoIntegerField* m_users;
    OrvoIntegerField* m_userLimit = nullptr;
    OrvoCombobox<qint64>* m_channels = nullptr;
    OrvoTextField* m_name;
    OrvoTextField* m_sandbox;
    OrvoTextField* m_login;
    OrvoTextField* m_password;
    ClipboardButton* m_sandboxCopy;
    ClipboardButton* m_loginCopy;
    ClipboardButton* m_passwordCopy;
    // Declared last, so it is destroyed before the other members and before the child widgets,
    // which go with the QWidget base.
    state::Subscription m_subscription;
};

} // namespace halix::ui
