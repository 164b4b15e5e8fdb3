/*
 * Chooses which page fills the window and swaps it when the sign-in, current-page or tree sandbox
 * holder changes. Those changes go through build(), which picks the page, and showPage(), which
 * replaces the widgets; language changes go through applyLanguage() instead. The first build()
 * also starts a coroutine that checks the release and then tries the stored sign-in. Coroutines
 * that use members after a wait keep a weak pointer to m_alive, so that they stop once the window
 * is gone.
 */
#include "pages/MyApp.h"

#include "components/AppTheme.h"
#include "components/UnsavedChangesPrompt.h"
#include "components/VerticalMenu.h"
#include "controllers/AccountConfigController.h"
#include "controllers/LanguageController.h"
#include "controllers/LoginController.h"
#include "controllers/LoginPageController.h"
#include "controllers/LogoController.h"
#include "controllers/UIController.h"
#include "controllers/UnsavedChangesController.h"
#include "controllers/company/TreePageSandboxController.h"
#include "i18n/Translation.h"
#include "models/LoginPreferences.h"
#include "pages/PageRegistry.h"
#include "state/Container.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/PreferencesUtils.h"
#include "utils/ReleaseUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVBoxLayout>

namespace halix::ui {

MyApp::MyApp(state::Container& ref, QWidget* parent) : QWidget(parent), m_ref(ref)
{
    setObjectName(QStringLiteral("myApp"));
    setWindowTitle(QStringLiteral("Halix"));
    resize(1400, 860);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Made once and kept, because build() and showPage() recognise these two pages by comparing
    // pointers.
    m_loginPage = PageRegistry::create(pages::kLoginPageId, QStringLiteral("login"), QStringLiteral("home"));
    m_updatePage = PageRegistry::create(pageIds::update, QStringLiteral("update"), QStringLiteral("cloud_refresh"));
    followInterfaceLanguage();
    ref.get(unsavedChangesControllerProvider).set(std::make_shared<UnsavedChangesPrompt>(this));

    // Kept alive for the whole run.
    m_subscriptions.push_back(ref.get(treePageSandboxControllerProvider).listen([this] { build(); }));
    m_subscriptions.push_back(ref.get(logoControllerProvider).listen([] {}));
    build();
    m_subscriptions.push_back(ref.get(loginControllerProvider).listen([this] { build(); }));
    m_subscriptions.push_back(ref.get(uiControllerProvider).listen([this] { build(); }));
    m_subscriptions.push_back(ref.get(languageControllerProvider).listen([this] { applyLanguage(); }));
    applyLanguage();
}

MyApp::~MyApp()
{
    // Expires the weak pointers held by waiting coroutines before any widget goes, so that one
    // resumed later returns without touching members.
    m_alive.reset();
    // The menu may be out of any frame at this point.
    delete m_pageWidget;
    // If the menu stood inside the page, deleting the page has already cleared this QPointer and
    // the delete does nothing.
    delete m_menu;
}

void MyApp::closeEvent(QCloseEvent* event)
{
    // The confirmed flag lets the second close, started by closeAfterGuard(), pass without asking
    // again.
    if (m_closeConfirmed || !m_ref.get(accountConfigControllerProvider).hasUnsavedChanges()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    // Further close attempts while the question is open are ignored, so that only one prompt runs
    // at a time.
    if (m_closeAsked)
        return;
    m_closeAsked = true;
    // Asked after this close has ended: a close started from inside it would be dropped.
    QMetaObject::invokeMethod(this, [this] { startDetached(closeAfterGuard()); }, Qt::QueuedConnection);
}

QCoro::Task<> MyApp::closeAfterGuard()
{
    // Copied into the coroutine's own frame, since members cannot be read after the wait if the
    // window was destroyed meanwhile.
    std::weak_ptr<bool> alive = m_alive;
    const bool proceed = co_await m_ref.get(unsavedChangesControllerProvider).confirmLeave();
    if (alive.expired())
        co_return;
    // Cleared on both answers: after a choice to stay, the next close must be able to ask again.
    m_closeAsked = false;
    if (!proceed)
        co_return;
    // Must be set before close(), which comes back into closeEvent() and would otherwise start the
    // question over.
    m_closeConfirmed = true;
    close();
}

VerticalMenu* MyApp::verticalMenu()
{
    // A QPointer turns null when the menu is deleted along with its parent, so the next call makes
    // a new one instead of returning a dangling pointer.
    if (!m_menu)
        m_menu = new VerticalMenu(m_ref, this);
    return m_menu;
}

void MyApp::build()
{
    if (m_firstBuild) {
        // Cleared before the call, because beforeFirstBuild() itself calls build() when an update
        // starts, and that call must not begin a second check.
        m_firstBuild = false;
        beforeFirstBuild();
    }
    const bool signedIn = !m_ref.get(loginControllerProvider).get().isEmpty();
    if (!signedIn) {
        // m_updating counts only while nobody is signed in; a signed-in session keeps its own
        // pages.
        showPage(m_updating ? m_updatePage : m_loginPage);
        return;
    }
    const PagePtr current = m_ref.get(uiControllerProvider).get();
    // The same descriptor keeps the existing widgets, so a holder that reports without changing
    // the page does not throw away what the page is showing.
    if (current && current == m_shownDescriptor && m_shownPage != m_loginPage && m_shownPage != m_updatePage)
        return;
    m_shownDescriptor = current;
    PageInterfacePtr page = PageRegistry::resolve(current);
    // With no page resolved, or with the sign-in page still current just after signing in, the
    // home page is shown instead: the site's for a site login, the company's otherwise.
    if (!page || page->pageId() == pages::kLoginPageId) // the session's own page follows at once
        page = PageRegistry::resolve(m_ref.get(loginControllerProvider).isSiteLoggedIn() ? pages::siteHomePage()
                                                                                         : pages::companyHomePage());
    showPage(page);
}

void MyApp::showPage(const PageInterfacePtr& page)
{
    if (page == m_shownPage && m_pageWidget)
        return;
    // Forgetting the descriptor makes the next signed-in build() resolve its page again, even when
    // the descriptor is the one shown before signing out.
    if (page == m_loginPage || page == m_updatePage)
        m_shownDescriptor.reset();
    m_shownPage = page;
    // The old widgets go before the new ones are built, so the two never share the layout.
    delete m_pageWidget;
    PageContext context{&m_ref, this, [this] { return verticalMenu(); }};
    m_pageWidget = page->build(context);
    m_layout->addWidget(m_pageWidget);
}

void MyApp::applyLanguage()
{
    const auto& state = m_ref.get(languageControllerProvider).get();
    // English stands in while the language is loading, has no value or failed to load; a later
    // change of the holder replaces it.
    QString code = QStringLiteral("en");
    if (state.hasError())
        Console::write(QStringLiteral("main.build LanguageController error : ") + *state.error);
    else if (!state.loading && state.value)
        code = *state.value;
    // Repeated reports of the same language stop here, which avoids reloading the translator.
    if (code == m_localeCode)
        return;
    m_localeCode = code;
    QLocale::setDefault(QLocale(code));
    if (m_toolkitTranslator) {
        QCoreApplication::removeTranslator(m_toolkitTranslator);
        delete m_toolkitTranslator;
        m_toolkitTranslator = nullptr;
    }
    auto* translator = new QTranslator(this);
    // Looks for Qt's own texts by locale: "fr" leads to a file such as qtbase_fr.qm. If none
    // loads, m_toolkitTranslator stays null and Qt's built-in texts remain, while the
    // application's language still changes below.
    if (translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        m_toolkitTranslator = translator;
    } else {
        delete translator;
    }
    Localization::instance().setLanguage(code);
}

QCoro::Task<> MyApp::beforeFirstBuild()
{
    // Both locals live in the coroutine frame. After each wait, alive is tested before a member is
    // touched.
    std::weak_ptr<bool> alive = m_alive;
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

    // Compared for equality only, so any differing version string starts the update, and the
    // stored sign-in is then not attempted.
    if (latest != kAppVersion()) {
        // Set before build(), which reads it to choose the update page over the sign-in page.
        m_updating = true;
        m_releaseCheckDone = true;
        build();
        // Not awaited: the update runs on by itself after this coroutine has ended.
        triggerUpdate(latest);
        co_return;
    }

    const std::optional<QString> domain = co_await LoginController::readStoredCompanyDomain();
    if (alive.expired())
        co_return;
    if (domain) {
        // Typed input is never lost: the stored domain fills the field only while it is empty.
        auto& form = ref.get(loginPageControllerProvider);
        if (!form.get().domain || form.get().domain->isEmpty()) {
            // Starts from a copy of the current form, so the other fields typed during the waits
            // are kept.
            LoginData data = form.get();
            data.domain = *domain;
            form.set(data);
        }
        std::optional<QString> stored;
        try {
            stored = co_await PreferencesUtils::getSecuredPreference();
        } catch (const std::exception&) {
            // Unreadable stored preferences count as none: the domain stays filled in and the user
            // signs in by hand.
            stored.reset();
        }
        if (alive.expired())
            co_return;
        if (stored) {
            try {
                const LoginPreferences preferences = LoginPreferences::fromJson(json::parse(stored->toUtf8()));
                co_await ref.get(loginControllerProvider).autoLogin(*domain, preferences);
            } catch (const std::exception&) {
                // a stored set that does not read ends the step quietly
            }
        }
    }
    if (!alive.expired())
        m_releaseCheckDone = true;
}

// The version is taken by value because the caller's string is gone once its coroutine ends, while
// this one may still be waiting.
QCoro::Task<> MyApp::triggerUpdate(QString version)
{
    co_await ReleaseUtils::triggerUpdate(version);
}

} // namespace halix::ui
