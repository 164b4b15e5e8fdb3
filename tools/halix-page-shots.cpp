// halix-page-shots OUTDIR [--lang CODE] [--shell]
//
// Starts the local operator service with the sample site in this process, signs the console in
// to it and saves pictures of the users page (its three tabs and the commune selector), of the
// devices page (live states and both detail tabs) and of every other site page into OUTDIR.
// With --shell it pictures the shell instead: the sign-in page in a wide and in a narrow window,
// the site home page (wide and narrow) and its menu, the preferences dialog opened from the app bar's cog, a save
// answered with success (its toast), a save answered with alerts that the translation tables do
// not know (the save-feedback dialog) and the users table. Run it under a display server
// (xvfb-run -a -s "-screen 0 1600x1000x24").

#include "app/MyApp.h"
#include "components/AppTheme.h"
#include "components/Buttons.h"
#include "components/InseeSelector.h"
#include "components/OrvoAppBar.h"
#include "components/OrvoTextField.h"
#include "components/PreferencesManager.h"
#include "components/Toasts.h"
#include "components/VerticalMenu.h"
#include "controllers/LanguageController.h"
#include "controllers/selection/site/DevicesSelectionController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "pages/devices/DeviceDetailPanel.h"
#include "pages/users/UserDetailPanel.h"
#include "pages/users/UserInformationsFields.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/ScopedEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <cstdio>

using namespace halix;
using namespace halix::test;

namespace {

template <class W> W* findView(QWidget* root)
{
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<W*>(child))
            return found;
    return nullptr;
}

bool tapMenuLine(ui::MyApp& app, const QString& title)
{
    processEvents();
    for (ui::MenuPageLine* line : app.verticalMenu()->lines())
        if (line->page()->title() == title) {
            QTest::mouseClick(line, Qt::LeftButton);
            processEvents(10);
            return true;
        }
    return false;
}

void save(QWidget* widget, const QString& path)
{
    processEvents(10);
    if (!widget->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// The whole screen: the window with the dialogs and toasts over it.
void saveScreen(const QString& path)
{
    processEvents(10);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

QAbstractButton* footerButton(ui::MyApp& app, const char* name)
{
    QWidget* box = app.verticalMenu()->footer()->findChild<QWidget*>(QString::fromLatin1(name));
    return box ? box->findChild<QAbstractButton*>() : nullptr;
}

// Says where the pictures stopped, and fails.
int stop(const char* what)
{
    std::fprintf(stderr, "halix-page-shots: %s\n", what);
    return 1;
}

// The shell of a signed-in site: home and menu, preferences, the two outcomes of a save, and
// the users table.
int shellPictures(ui::MyApp& app, FakeOperator& server, const QString& out, const QString& lang)
{
    auto name = [&](const char* what) { return QStringLiteral("%1/%2-%3.png").arg(out, QLatin1String(what), lang); };
    processEvents(10);
    save(&app, name("home"));
    save(app.verticalMenu(), name("menu"));
    // Narrower than high: the home card takes the page area's width.
    app.resize(700, 950);
    processEvents(10);
    save(&app, name("home-narrow"));
    app.resize(1500, 950);
    processEvents(10);

    QTest::mouseClick(app.appBar()->preferencesButton(), Qt::LeftButton);
    auto* preferences = app.findChild<ui::PreferencesManager*>(QStringLiteral("preferencesDialog"));
    if (!preferences || !waitUntil([&] { return preferences->isVisible(); }, 2000))
        return stop("the cog did not open the preferences");
    saveScreen(name("preferences-screen"));
    save(preferences, name("preferences"));
    preferences->close();
    waitUntil([&] { return !app.findChild<ui::PreferencesManager*>(); }, 2000);

    QAbstractButton* saveButton = footerButton(app, "saveButton");
    if (!saveButton)
        return stop("no save button in the menu");
    saveButton->click();
    if (!waitUntil([&] { return app.findChild<ui::Toast*>() != nullptr; }, 5000))
        return stop("the save showed no toast");
    save(&app, name("save-success"));

    // An error and a warning whose keys the tables do not have, with their params.
    const json::Json answer = {
        {"result", 500},
        {"message", "ko"},
        {"alert",
         {{"errors", {{{"message", "Trunk_$1_refused_by_$2"}, {"params", {"T1", "sip.example"}}}}},
          {"warnings", {{{"message", "Group_$1_has_no_member"}, {"params", {"Support"}}}}}}}};
    server.respondOnce("POST", FakeOperator::apiPath(QStringLiteral("pbx/savePbxConfig")), FakeResponse::json(answer));
    waitUntil([&] { return saveButton->isEnabled(); }, 5000);
    saveButton->click();
    QDialog* feedback = nullptr;
    if (!waitUntil([&] { return (feedback = app.findChild<QDialog*>(QStringLiteral("saveFeedbackDialog"))); }, 5000))
        return stop("the save answered with alerts opened no dialog");
    waitUntil([&] { return feedback->isVisible(); }, 2000);
    saveScreen(name("save-feedback-screen"));
    save(feedback, name("save-feedback"));
    feedback->close();
    processEvents(10);

    waitUntil([&] { return app.findChild<ui::Toast*>() == nullptr; }, 3 * ui::ToastPresenter::kDisplayMs);
    if (!tapMenuLine(app, QStringLiteral("users")))
        return stop("no users line in the menu");
    save(&app, name("users"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::applyTheme(application);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: halix-page-shots OUTDIR [--lang CODE] [--shell]\n", stderr);
        return 2;
    }
    const QString out = args[1];
    QDir().mkpath(out);
    const qsizetype langAt = args.indexOf(QStringLiteral("--lang"));
    const QString lang = langAt > 0 && langAt + 1 < args.size() ? args[langAt + 1] : QStringLiteral("en");
    const bool shell = args.contains(QStringLiteral("--shell"));

    FakeOperator server;
    if (!server.listen())
        return stop("the local operator service did not start");
    ScopedEnv api("HALIX_API_URL", server.apiUrl().toString().toUtf8());
    ScopedEnv provisioning("HALIX_PROVISIONING_URL", server.provisioningUrl().toString().toUtf8());
    ScopedEnv communes("HALIX_COMMUNE_URL", server.baseUrl().toString().toUtf8());
    FakeSecureStorage storage;
    state::Container container;
    if (const auto language = fromLanguageName(lang))
        container.get(languageControllerProvider).setLanguage(*language);

    ui::MyApp app(container);
    std::shared_ptr<ui::ToastPresenter> toasts;
    if (shell)
        toasts = ui::ToastPresenter::install(&app);
    app.resize(1500, 950);
    app.show();
    if (!waitUntil([&] { return app.isReleaseCheckDone(); }, 10000))
        return stop("the release check did not end");
    if (shell) {
        save(&app, QStringLiteral("%1/sign-in-%2.png").arg(out, lang));
        // Narrower than high: the card takes the window's width.
        app.resize(600, 950);
        processEvents(10);
        save(&app, QStringLiteral("%1/sign-in-narrow-%2.png").arg(out, lang));
        app.resize(1500, 950);
    }
    auto field = [&](const char* name) { return app.findChild<QWidget*>(name)->findChild<QLineEdit*>(); };
    QTest::keyClicks(field("domainField"), QString::fromLatin1(sample::kDomain));
    QTest::keyClicks(field("userField"), QString::fromLatin1(sample::kSiteUser));
    QTest::keyClicks(field("passwordField"), QString::fromLatin1(sample::kSitePassword));
    QTest::mouseClick(app.findChild<QAbstractButton*>("signInButton"), Qt::LeftButton);
    if (!waitUntil([&] { return app.shownPage() && app.shownPage()->pageId() == pages::kSiteHomePageId; }, 10000)) {
        save(&app, out + QStringLiteral("/sign-in-failed.png"));
        return stop("the sign-in did not reach the site home page");
    }
    if (shell)
        return shellPictures(app, server, out, lang);

    // Users: the three tabs of the first user, then the commune selector.
    if (!tapMenuLine(app, QStringLiteral("users")))
        return stop("no users line in the menu");
    const auto users = container.get(usersControllerProvider).users();
    if (users.isEmpty())
        return stop("the sample site has no user");
    container.get(usersSelectionControllerProvider).selectUser(users.first());
    processEvents(10);
    auto* panel = findView<ui::UserDetailPanel>(&app);
    if (!panel)
        return stop("no user detail panel");
    for (int tab = 0; tab < 3; ++tab) {
        panel->showTab(tab);
        save(&app, QStringLiteral("%1/users-%2-tab%3.png").arg(out, lang).arg(tab + 1));
    }
    panel->showTab(0);
    panel->informations()->openInseeSelector();
    processEvents(10);
    auto* selector = findView<ui::InseeSelector>(&app);
    if (!selector)
        return stop("no commune selector");
    selector->searchField()->lineEdit()->setText(QStringLiteral("Saint"));
    selector->search();
    waitUntil([&] { return !selector->results().isEmpty(); }, 5000);
    save(selector, QStringLiteral("%1/users-%2-communes.png").arg(out, lang));
    selector->reject();
    processEvents(10);

    // Devices: live states, then both tabs of a hardware phone.
    if (!tapMenuLine(app, QStringLiteral("devices")))
        return stop("no devices line in the menu");
    waitUntil([] { return false; }, 1500); // the watch answer
    const auto devices = container.get(devicesControllerProvider).devices();
    for (const auto& device : devices)
        if (ui::DeviceDetailPanel::isHardware(device.driver) && device.activated) {
            container.get(devicesSelectionControllerProvider).selectDevice(device);
            break;
        }
    processEvents(10);
    auto* devicePanel = findView<ui::DeviceDetailPanel>(&app);
    save(&app, QStringLiteral("%1/devices-%2-tab1.png").arg(out, lang));
    if (devicePanel && devicePanel->hasProvisioningTab()) {
        devicePanel->showTab(1);
        save(&app, QStringLiteral("%1/devices-%2-tab2.png").arg(out, lang));
    }

    // Every other page of the site, its first row selected where it has rows.
    const QStringList others{
        QStringLiteral("global"),         QStringLiteral("groups"),         QStringLiteral("conferences"),
        QStringLiteral("contacts"),       QStringLiteral("hotel"),          QStringLiteral("dialplans"),
        QStringLiteral("inbound_routes"), QStringLiteral("internal_codes"), QStringLiteral("favourites"),
        QStringLiteral("config_summary"), QStringLiteral("call_log")};
    for (const QString& title : others) {
        if (!tapMenuLine(app, title))
            return stop("a site page is missing from the menu");
        waitUntil([] { return false; }, 500); // its answers
        if (auto* table = findView<QTableView>(app.pageWidget());
            table && table->model() && table->model()->rowCount() > 0) {
            table->selectRow(0);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(0, 0)).center());
            processEvents(10);
        }
        save(&app, QStringLiteral("%1/%2-%3.png").arg(out, title, lang));
    }
    return 0;
}
