/*
 * Runs the main widget: a menu and a title bar around one slot that holds a single page at a time.
 * Changes of login, current page or tree sandbox lead to build(), which picks the page and passes
 * it to showPage() to replace the widget in the slot. A start-up coroutine checks the release and
 * then either shows the update page or tries the stored sign-in. Closing with unsaved changes goes
 * through a second coroutine that asks first. Both coroutines watch m_alive, since the widget may
 * be gone when they resume.
 */
#include "app/MyApp.h"

#include "app/MenuEntries.h"
#include "app/PageRegistry.h"
#include "components/AppTheme.h"
#include "components/Buttons.h"
#include "components/OrvoAppBar.h"
#include "components/PendingReports.h"
#include "components/PreferencesManager.h"
#include "components/UnsavedChangesPrompt.h"
#include "components/VerticalMenu.h"
#include "components/WidgetFileDialogs.h"
#include "components/dialplan/WidgetModuleFormDialogs.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/LanguageController.h"
#include "controllers/LoginController.h"
#include "controllers/LogoController.h"
#include "controllers/OptionsController.h"
#include "controllers/UIController.h"
#include "controllers/UnsavedChangesController.h"
#include "controllers/company/TreePageSandboxController.h"
#include "controllers/music/MusicController.h"
#include "i18n/Translation.h"
#include "state/Container.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/ReleaseUtils.h"
#include "utils/Tasks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QVBoxLayout>

namespace halix::ui {

MyApp::MyApp(state::Container& ref, QWidget* parent)
    : QWidget(parent), m_ref(ref), m_menuEntries([this] { refreshMenuEntries(); })
{
    setObjectName(QStringLiteral("myApp"));
    setWindowTitle(QStringLiteral("Halix"));
    // The preferred size, within the screen the window opens on.
    QSize size(1400, 860);
    // On a screen with 1366 by 728 available, 1400 by 860 becomes 1366 by 728. Without a screen
    // the preferred size stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    m_loginPage = PageRegistry::create(pages::kLoginPageId, QStringLiteral("login"), QStringLiteral("home"));
    m_updatePage = PageRegistry::create(pageIds::update, QStringLiteral("update"), QStringLiteral("cloud_refresh"));
    followInterfaceLanguage();
    // The three dialog providers are filled before build() runs, so the first page already finds
    // them. Each implementation is given this widget.
    ref.get(unsavedChangesControllerProvider).set(std::make_shared<UnsavedChangesPrompt>(this));
    ref.get(moduleFormDialogsProvider).set(std::make_shared<WidgetModuleFormDialogs>(this));
    ref.get(fileDialogsProvider).set(std::make_shared<WidgetFileDialogs>(this));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_menu = new VerticalMenu(ref, this);
    // Menu and title bar start hidden; build() shows them once someone is signed in.
    m_menu->hide();
    row->addWidget(m_menu);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = OrvoAppBar::String(SVGIcon::home, QString(), this);
    connect(m_appBar->preferencesButton(), &ActionWidget::tapped, this, [this] { openPreferences(); });
    m_appBar->setObjectName(QStringLiteral("appBar"));
    m_appBar->hide();
    column->addWidget(m_appBar);
    m_pageSlot = new QWidget(this);
    m_pageSlot->setObjectName(QStringLiteral("pageSlot"));
    m_pageSlotLayout = new QVBoxLayout(m_pageSlot);
    m_pageSlotLayout->setContentsMargins(0, 0, 0, 0);
    m_pageSlotLayout->setSpacing(0);
    column->addWidget(m_pageSlot, 1);
    row->addLayout(column, 1);

    // Only the current page is set here. The listener on the same controller, added below, then
    // calls build().
    connect(m_menu, &VerticalMenu::loggedOut, this,
            [this] { m_ref.get(uiControllerProvider).set(makeTreePage(true)); });

    // Kept alive for the whole run.
    m_subscriptions.push_back(ref.get(treePageSandboxControllerProvider).listen([this] { build(); }));
    m_subscriptions.push_back(ref.get(logoControllerProvider).listen([] {}));
    m_subscriptions.push_back(ref.get(musicControllerProvider).listen([] {}));
    m_subscriptions.push_back(ref.get(optionsControllerProvider).listen([this] { m_menuEntries.schedule(); }));
    m_subscriptions.push_back(ref.get(adminConfigControllerProvider).listen([this] { m_menuEntries.schedule(); }));
    // Started after the widgets exist, because the coroutine may call build(), which uses the
    // menu, the title bar and the page slot.
    startDetached(startUp(), this);
    build();
    m_subscriptions.push_back(ref.get(loginControllerProvider).listen([this] {
        m_menuEntries.schedule();
        build();
    }));
    m_subscriptions.push_back(ref.get(uiControllerProvider).listen([this] { build(); }));
    m_subscriptions.push_back(ref.get(languageControllerProvider).listen([this] { applyLanguage(); }));
    // The listeners react to changes; these two calls apply the language and the menu state
    // already held.
    applyLanguage();
    refreshMenuEntries();
}

MyApp::~MyApp()
{
    // Ended before anything is deleted, so a coroutine that resumes later finds its watch expired
    // and leaves the members alone.
    m_alive.end();
    // The page goes first: it may observe holders the menu keeps.
    delete m_pageWidget;
}

// With unsaved changes the first attempt is refused and the question queued. If the user agrees,
// closeAfterGuard() sets m_closeConfirmed and closes again, and that second event passes straight
// through.
void MyApp::closeEvent(QCloseEvent* event)
{
    // An edit still in its quiet period counts among the unsaved ones.
    if (!m_closeConfirmed)
        flushAllPendingReports();
    if (m_closeConfirmed || !m_ref.get(accountConfigControllerProvider).hasUnsavedChanges()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    // A further close while the question is open is ignored and does not raise a second one.
    if (m_closeAsked)
        return;
    m_closeAsked = true;
    // Asked after this close has ended: a close started from inside it would be dropped.
    QMetaObject::invokeMethod(
        this, [this] { startDetached(closeAfterGuard(), this); }, Qt::QueuedConnection);
}

QCoro::Task<> MyApp::closeAfterGuard()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    const bool proceed = co_await m_ref.get(unsavedChangesControllerProvider).confirmLeave();
    // The widget may have been destroyed while the question was open, so no member may be touched
    // before this check.
    if (alive.expired())
        co_return;
    // Reset before the answer is examined, so that after a refusal the next close asks again.
    m_closeAsked = false;
    if (!proceed)
        co_return;
    // Must be set before close(), or closeEvent() would find the unsaved changes again and repeat
    // the question.
    m_closeConfirmed = true;
    close();
}

// Safe to call on any notification: it works out the page from the current state and leaves the
// widget in place if that page is already showing.
void MyApp::build()
{
    const bool signedIn = !m_ref.get(loginControllerProvider).get().isEmpty();
    m_menu->setVisible(signedIn);
    m_appBar->setVisible(signedIn);
    if (!signedIn) {
        // While nobody is signed in, the update page takes precedence over the sign-in page once
        // startUp() has found another release.
        showPage(m_updating ? m_updatePage : m_loginPage);
        return;
    }
    const PagePtr current = m_ref.get(uiControllerProvider).get();
    // The same descriptor is already on show. Going on would resolve it again and could replace
    // the widget the user is working in.
    if (current && current == m_shownDescriptor && m_shownPage != m_loginPage && m_shownPage != m_updatePage)
        return;
    m_shownDescriptor = current;
    PageInterfacePtr page = PageRegistry::resolve(current);
    // Right after a sign-in the current page may be unset or still the login page; the home page
    // of the open session stands in for it. m_shownDescriptor already holds the original
    // descriptor, so a repeated notification with the same one stops at the test above.
    if (!page || page->pageId() == pages::kLoginPageId) // the session's own page follows at once
        page = PageRegistry::resolve(m_ref.get(loginControllerProvider).isSiteLoggedIn() ? pages::siteHomePage()
                                                                                         : pages::companyHomePage());
    showPage(page);
}

// The dialog opens without blocking and deletes itself when closed, so the returned pointer is
// valid only until then.
PreferencesManager* MyApp::openPreferences()
{
    auto* dialog = new PreferencesManager(m_ref, this);
    dialog->setObjectName(QStringLiteral("preferencesDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void MyApp::refreshMenuEntries()
{
    m_menu->setEntries(MenuEntries::home(m_ref), MenuEntries::categories(m_ref));
}

void MyApp::showPage(const PageInterfacePtr& page)
{
    if (page == m_shownPage && m_pageWidget)
        return;
    // Forgotten so that a later sign-in with the same descriptor is not taken for a page already
    // on show.
    if (page == m_loginPage || page == m_updatePage)
        m_shownDescriptor.reset();
    m_shownPage = page;
    buildShownPage();
    showAppBarTitle();
}

void MyApp::buildShownPage()
{
    delete m_pageWidget; // delivers the last edits of its forms to the holders first
    const PageContext context{&m_ref, this};
    // The old widget is gone by now, so the new page reads the holders after those last edits.
    // m_shownPage must be set, which showPage() does just before.
    m_pageWidget = m_shownPage->build(context);
    m_pageSlotLayout->addWidget(m_pageWidget);
}

// The title is translated at the moment of the call, so this has to run again after a change of
// language as well as after a change of page.
void MyApp::showAppBarTitle()
{
    if (m_shownPage)
        m_appBar->setTitle(m_shownPage->svgIcon(), getTranslation(m_shownPage->title()));
}

void MyApp::changeEvent(QEvent* event)
{
    // The page's widgets follow the change themselves.
    if (event->type() == QEvent::LanguageChange)
        showAppBarTitle();
    QWidget::changeEvent(event);
}

// Falls back to "en" while the language is loading, has failed or has no value. A start in French
// may thus apply "en" first and "fr" when the value arrives.
void MyApp::applyLanguage()
{
    const auto& state = m_ref.get(languageControllerProvider).get();
    QString code = QStringLiteral("en");
    if (state.hasError())
        Console::write(QStringLiteral("main.build LanguageController error : ") + *state.error);
    else if (!state.loading && state.value)
        code = *state.value;
    // Notifications that leave the code unchanged end here, without reloading translators.
    if (code == m_localeCode)
        return;
    m_localeCode = code;
    QLocale::setDefault(QLocale(code));
    // Removed before the new file is tried: if none exists for the new language, the toolkit's
    // texts return to their built-in wording and do not stay in the previous language.
    if (m_toolkitTranslator) {
        QCoreApplication::removeTranslator(m_toolkitTranslator);
        delete m_toolkitTranslator;
        m_toolkitTranslator = nullptr;
    }
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        // Kept because an installed translator must stay alive and has to be removed at the next
        // change.
        m_toolkitTranslator = translator;
    } else {
        delete translator;
    }
    // Comes last, so the default locale and the toolkit's translator are already in place when the
    // program's own texts switch.
    Localization::instance().setLanguage(code);
}

// A failed release check ends the coroutine before the stored sign-in is tried, which leaves the
// sign-in page. Every path sets m_releaseCheckDone, provided the widget still exists.
QCoro::Task<> MyApp::startUp()
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    state::Container& ref = m_ref;
    QString latest;
    try {
        latest = co_await ReleaseUtils::fetchLatestVersion();
    } catch (const ApiError&) {
        // written by the REST client
        if (!alive.expired())
            m_releaseCheckDone = true;
        co_return;
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("Erreur lors de la récupération de la version : ") + QString::fromUtf8(e.what()));
        if (!alive.expired())
            m_releaseCheckDone = true;
        co_return;
    }
    if (alive.expired())
        co_return;
    Console::write(QStringLiteral("Version actuelle : ") + kAppVersion());
    Console::write(QStringLiteral("Dernière version : ") + latest);

    // Any difference counts, since the two strings are compared for equality and not for order.
    if (latest != kAppVersion()) {
        // Set before build(), which reads it to choose the update page. This path returns without
        // the stored sign-in, which would replace that page.
        m_updating = true;
        m_releaseCheckDone = true;
        build();
        startDetached(ReleaseUtils::triggerUpdate(latest), this);
        co_return;
    }

    try {
        // No page is shown from here: a successful sign-in changes the login state, and the
        // listener on it calls build().
        co_await ref.get(loginControllerProvider).autoLoginFromStorage();
    } catch (const std::exception&) {
        // a stored sign-in that fails leaves the sign-in page
    }
    if (!alive.expired())
        m_releaseCheckDone = true;
}

} // namespace halix::ui
