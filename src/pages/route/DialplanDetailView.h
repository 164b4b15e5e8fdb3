#pragma once

#include "components/OrvoCombobox.h"
#include "state/Container.h"

#include <QWidget>

namespace halix {
class DialplansSelectionController;
class AccountConfigController;
} // namespace halix

namespace halix::ui {

class OrvoTextField;
class DialplanUsageTable;

// The selected dialplan's name, allowed users and usages. Built once per selected dialplan
// and updated in place; each edit applies to the dialplan as the holder has it then.
class DialplanDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit DialplanDetailView(state::Container& ref, QWidget* parent = nullptr);

    OrvoTextField* nameField() const { return m_name; }
    OrvoMultiCombobox<QString>* usersField() const { return m_users; }
    DialplanUsageTable* usageTable() const { return m_usages; }

Q_SIGNALS:
    void usageOpened(const QString& pageTitle);

private:
    void refresh();
    void applyLabel(const QString& label);
    void applyUsers(const QList<QString>& users);

    DialplansSelectionController& m_selection;
    AccountConfigController& m_store;
    state::Subscription m_selectionSubscription;
    state::Subscription m_storeSubscription;
    OrvoTextField* m_name;
    OrvoMultiCombobox<QString>* m_users;
    DialplanUsageTable* m_usages;
};

} // namespace halix::ui
