#pragma once

#include "controllers/selection/site/UsersSelectionController.h"
#include "models/User.h"
#include "pages/abstract/DetailRecord.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QWidget>

#include <memory>
#include <vector>

class QStackedWidget;
class QTabBar;

namespace halix::ui {

class UserInformationsFields;
class UserTelephonyFields;
class UserSupervisionFields;

using UserRecord = DetailRecord<&models::AccountConfig::users, &models::Users::allUsers, &models::User::username,
                                usersSelectionControllerProvider>;

// The detail of the selected user: three tabs built when first shown and updated in place
// from the current record. Every edit is applied to the user as the list holds it when the
// edit is reported, and written through the selection holder (`current`, `document`, `edit`).
class UserDetailPanel : public QWidget, public UserRecord
{
public:
    UserDetailPanel(const PageContext& context, QString username, QWidget* parent = nullptr);

    const QString& username() const { return key(); }
    const PageContext& context() const { return m_context; }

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
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    UserInformationsFields* m_informations = nullptr;
    UserTelephonyFields* m_telephony = nullptr;
    UserSupervisionFields* m_supervision = nullptr;
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace halix::ui
