#pragma once

#include "components/VerticalMenu.h"
#include "controllers/PageDescriptor.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QTranslator;
class QVBoxLayout;

namespace halix::state {
class Container;
}

namespace halix::ui {

class VerticalMenu;

// The root view: the window titled "Halix". It shows the sign-in page while nobody is signed
// in (the update page once an update started), else the page of the current-page holder, in
// the language of the language holder. Its first build runs the release check.
class MyApp : public QWidget
{
public:
    explicit MyApp(state::Container& ref, QWidget* parent = nullptr);
    ~MyApp() override;

    // The console's single vertical menu, made on first use.
    VerticalMenu* verticalMenu();

    // The page shown and its widgets.
    PageInterfacePtr shownPage() const { return m_shownPage; }
    QWidget* pageWidget() const { return m_pageWidget; }
    bool isUpdating() const { return m_updating; }
    // True once the release check and what follows it (not the update) have ended.
    bool isReleaseCheckDone() const { return m_releaseCheckDone; }
    // The locale the window is shown in.
    QString localeCode() const { return m_localeCode; }

protected:
    // With unsaved edits, closing first asks to save, discard or stay.
    void closeEvent(QCloseEvent* event) override;

private:
    QCoro::Task<> closeAfterGuard();
    void build();
    void applyLanguage();
    void showPage(const PageInterfacePtr& page);
    QCoro::Task<> beforeFirstBuild();
    QCoro::Task<> triggerUpdate(QString version);

    state::Container& m_ref;
    bool m_firstBuild = true;
    bool m_updating = false;
    bool m_releaseCheckDone = false;
    bool m_closeConfirmed = false;
    bool m_closeAsked = false;
    QString m_localeCode;
    QPointer<VerticalMenu> m_menu;
    PageInterfacePtr m_loginPage;
    PageInterfacePtr m_updatePage;
    PageInterfacePtr m_shownPage;
    PagePtr m_shownDescriptor;
    QPointer<QWidget> m_pageWidget;
    QVBoxLayout* m_layout;
    QTranslator* m_toolkitTranslator = nullptr;
    std::vector<state::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace halix::ui
