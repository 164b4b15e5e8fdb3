#pragma once

#include "components/VerticalMenu.h"
#include "controllers/PageDescriptor.h"
#include "pages/abstract/PageInterface.h"
#include "state/Coalescer.h"
#include "state/LifetimeGuard.h"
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

class OrvoAppBar;
class PreferencesManager;

// The main window, titled "Halix", built once: the vertical menu, the app bar and one page
// slot. While nobody is signed in the slot shows the sign-in page (the update page once an
// update started) alone; else the page of the current-page holder beside the menu and under
// the app bar. A page change replaces only the slot's content. Its start runs the release
// check, then the sign-in from storage.
class MyApp : public QWidget
{
    Q_OBJECT

public:
    explicit MyApp(state::Container& ref, QWidget* parent = nullptr);
    ~MyApp() override;

    VerticalMenu* verticalMenu() const { return m_menu; }
    OrvoAppBar* appBar() const { return m_appBar; }
    QWidget* pageSlot() const { return m_pageSlot; }

    // The page shown and its widgets.
    PageInterfacePtr shownPage() const { return m_shownPage; }
    QWidget* pageWidget() const { return m_pageWidget; }
    bool isUpdating() const { return m_updating; }
    // True once the release check and what follows it (not the update) have ended.
    bool isReleaseCheckDone() const { return m_releaseCheckDone; }
    // The locale the window is shown in.
    QString localeCode() const { return m_localeCode; }
    // Opens the preferences dialog over the window, as the app bar's cog does.
    PreferencesManager* openPreferences();

protected:
    // With unsaved edits, closing first asks to save, discard or stay.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> closeAfterGuard();
    void build();
    void refreshMenuEntries();
    void applyLanguage();
    void showPage(const PageInterfacePtr& page);
    void showAppBarTitle();
    // Replaces the page widget by one built from the shown page.
    void buildShownPage();
    QCoro::Task<> startUp();

    state::Container& m_ref;
    bool m_updating = false;
    bool m_releaseCheckDone = false;
    bool m_closeConfirmed = false;
    bool m_closeAsked = false;
    QString m_localeCode;
    VerticalMenu* m_menu;
    OrvoAppBar* m_appBar;
    QWidget* m_pageSlot;
    QVBoxLayout* m_pageSlotLayout;
    PageInterfacePtr m_loginPage;
    PageInterfacePtr m_updatePage;
    PageInterfacePtr m_shownPage;
    PagePtr m_shownDescriptor;
    QPointer<QWidget> m_pageWidget;
    QTranslator* m_toolkitTranslator = nullptr;
    state::Coalescer m_menuEntries;
    std::vector<state::Subscription> m_subscriptions;
    state::LifetimeGuard m_alive;
};

} // namespace halix::ui
