#pragma once

#include "models/AccountConfig.h"
#include "models/User.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedWidget;
class QTabBar;

namespace halix::ui {

class UserInformationsFields;
class UserTelephonyFields;
class UserSupervisionFields;

// The detail of the selected user: three tabs built when first shown and updated in place
// from the current record. Every edit is applied to the user as the list holds it when the
// edit is reported, and written through the selection holder.
class UserDetailPanel : public QWidget
{
public:
    UserDetailPanel(const PageContext& context, QString username, std::shared_ptr<int> chosenTab,
                    QWidget* parent = nullptr);

    const QString& username() const { return m_username; }
    const PageContext& context() const { return m_context; }
    // The user as the list holds it now; none once it is gone.
    std::optional<models::User> current() const;
    // The document being edited (null before a site sign-in).
    std::shared_ptr<const models::AccountConfig> document() const;
    // Applies `change` to the current record and writes it; nothing when the user is gone.
    void edit(const std::function<void(models::User&)>& change);

    QTabBar* tabBar() const { return m_tabs; }
    QStackedWidget* stack() const { return m_stack; }
    void showTab(int index);
    UserInformationsFields* informations() const { return m_informations; }
    UserTelephonyFields* telephony() const { return m_telephony; }
    UserSupervisionFields* supervision() const { return m_supervision; }

private:
    void refresh();
    void ensureTab(int index);

    PageContext m_context;
    QString m_username;
    std::shared_ptr<int> m_chosenTab;
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    UserInformationsFields* m_informations = nullptr;
    UserTelephonyFields* m_telephony = nullptr;
    UserSupervisionFields* m_supervision = nullptr;
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace halix::ui
