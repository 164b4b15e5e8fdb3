// halix-page-shots OUTDIR [--lang CODE] [--company | --shell]
//
// Starts the local operator service with the sample site in this process, signs the console in
// to it and saves pictures of the users page (its three tabs and the commune selector), of the
// devices page (live states and both detail tabs), of the contacts and call log pages (rows,
// then a contact with a photo and the quality gauges of a call) and of every other site page
// into OUTDIR.
// With --company it signs in as the sample company instead and pictures the company tree page:
// the origin, a provider (both tabs), a client, a site (its seven tabs), the add dialog and the
// unsaved-changes guard. Run it under a display server (xvfb-run -a).
// With --shell it pictures the shell instead: the sign-in page in a wide and in a narrow window,
// the site home page (wide and narrow) and its menu, the preferences dialog opened from the app
// bar's cog, a save answered with success (its toast), a save answered with alerts that the
// translation tables do not know (the save-feedback dialog) and the users table.
// After each picture it lists the kit fields laid out narrower than their nominal width
// ("narrowed: ..."), so a wide page that lists none looks as it did with fixed-width fields.

#include "app/MyApp.h"
#include "components/Buttons.h"
#include "components/ComboboxPopup.h"
#include "components/InseeSelector.h"
#include "components/OrvoAppBar.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoDatePicker.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/PreferencesManager.h"
#include "components/Toasts.h"
#include "components/VerticalMenu.h"
#include "components/music/MusicPicker.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "controllers/selection/site/DevicesSelectionController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "models/CallLog.h"
#include "models/Contact.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/abstract/TablePage.h"
#include "pages/company/AddCompanyDialog.h"
#include "pages/company/TreeDetail.h"
#include "pages/company/TreePage.h"
#include "pages/company/tabs/TreeGeneralTab.h"
#include "pages/devices/DeviceDetailPanel.h"
#include "pages/users/UserDetailPanel.h"
#include "pages/users/UserInformationsFields.h"
#include "shots/ShotsSession.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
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

void reportNarrowed(QWidget* root, const QString& path)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool field = qobject_cast<ui::OrvoFieldBase*>(w) || qobject_cast<ui::ComboboxField*>(w) ||
                           qobject_cast<ui::OrvoSwitch*>(w) || qobject_cast<ui::OrvoDatePicker*>(w) ||
                           qobject_cast<ui::MusicPicker*>(w);
        if (field && w->isVisible() && w->width() < std::min(w->sizeHint().width(), w->maximumWidth()))
            std::printf("narrowed: %s %s %d < %d\n", qPrintable(QFileInfo(path).fileName()),
                        w->metaObject()->className(), w->width(), w->sizeHint().width());
    }
}

// Taps the first shown row of a contact with a photo, or of the call with packets whose
// quality is worst.
bool tapDirectoryRow(ui::MyApp& app, bool contacts)
{
    auto* table = findView<QTableView>(app.pageWidget());
    if (!table || !table->model())
        return false;
    int chosen = -1;
    if (contacts) {
        const auto* view = app.pageWidget()->findChild<ui::TablePageView<models::Contact>*>();
        const QList<models::Contact> rows = view ? view->shownRows() : QList<models::Contact>();
        for (int r = 0; r < rows.size() && chosen < 0; ++r)
            if (!rows[r].photo.isNull())
                chosen = r;
    } else {
        const auto* view = app.pageWidget()->findChild<ui::TablePageView<models::CallLog>*>();
        const QList<models::CallLog> rows = view ? view->shownRows() : QList<models::CallLog>();
        int worst = -1;
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].rxCount > 0 && rows[r].getAlertLevel() > worst) {
                worst = rows[r].getAlertLevel();
                chosen = r;
            }
    }
    if (chosen < 0)
        return false;
    const QModelIndex index = table->model()->index(chosen, 1);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    processEvents(10);
    return true;
}

void save(QWidget* widget, const QString& path)
{
    processEvents(10);
    if (!widget->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
    reportNarrowed(widget, path);
}

// The whole screen: a dialog with the window behind it.
void saveScreen(const QString& path)
{
    processEvents(10);
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

QWidget* visibleTopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// The company tree page: the origin, a provider, a client and a site with every tab, then the
// add dialog and the unsaved-changes guard.
int companyShots(tools::ShotsSession& session)
{
    ui::MyApp& app = session.window();
    state::Container& container = session.container();
    const QString out = session.outDir();
    const QString lang = session.lang();
    if (!tapMenuLine(app, QStringLiteral("shared.company")))
        return session.stop("no company line in the menu");
    auto* view = findView<ui::ChainPageView>(&app);
    if (!view)
        return session.stop("no tree page");
    const auto shown = [&](const QString& sandbox) {
        auto* detail = view->findChild<ui::TreeDetail*>();
        return detail && detail->findChild<ui::TreeGeneralTab*>() &&
               container.get(treeSelectionControllerProvider).get() == sandbox &&
               container.get(treeDataControllerProvider).dataFor(sandbox);
    };
    const auto tap = [&](const char* sandbox) {
        for (int row = 0; row < view->items().size(); ++row)
            if (view->items()[row].sandbox == QLatin1String(sandbox)) {
                view->tapRow(row);
                break;
            }
        const bool ok = waitUntil([&] { return shown(QString::fromLatin1(sandbox)); }, 5000);
        pause(300); // the logo and the trunk status
        return ok;
    };
    const auto name = [&](const QString& what) { return QStringLiteral("%1/tree-%2-%3.png").arg(out, what, lang); };
    if (!waitUntil([&] { return shown(QStringLiteral("sbx-admin")); }, 5000))
        return session.stop("the origin was not selected");
    pause(300);
    save(&app, name(QStringLiteral("origin")));

    if (!tap("sbx-provider-nord"))
        return session.stop("no provider");
    auto* tabs = view->findChild<ui::TreeDetail*>()->tabs();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        save(&app, name(QStringLiteral("provider-tab%1").arg(tab + 1)));
    }
    if (!tap("sbx-reseller-seine") || !tap("sbx-client-atelier"))
        return session.stop("no client");
    save(&app, name(QStringLiteral("client")));

    // The add dialog over the client: a new site, in both sales models.
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    processEvents(10);
    auto* add = findView<ui::AddCompanyDialog>(&app);
    if (!add)
        return session.stop("no add dialog");
    saveScreen(name(QStringLiteral("add-site")));
    if (auto* model = add->salesModelField()) {
        model->openPopup();
        processEvents(10);
        saveScreen(name(QStringLiteral("add-site-models")));
        if (auto* popup = model->findChild<ui::ComboboxPopup*>())
            popup->choose(1);
        processEvents(10);
        saveScreen(name(QStringLiteral("add-site-channels")));
    }
    add->closeButton()->click();
    processEvents(10);

    if (!tap("sbx-site-paris"))
        return session.stop("no site");
    tabs = view->findChild<ui::TreeDetail*>()->tabs();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        pause(tab == 5 ? 500 : 100); // the outgoing line's status
        save(&app, name(QStringLiteral("site-tab%1").arg(tab + 1)));
    }

    // The guard: a name typed, then another site tapped.
    tabs->setCurrentIndex(0);
    auto* general = view->findChild<ui::TreeGeneralTab*>();
    general->nameField()->lineEdit()->setFocus();
    general->nameField()->lineEdit()->selectAll();
    QTest::keyClicks(general->nameField()->lineEdit(), QStringLiteral("Atelier Martin Paris 11e"));
    general->nameField()->flushPendingReport();
    for (int row = 0; row < view->items().size(); ++row)
        if (view->items()[row].sandbox == QLatin1String("sbx-site-lyon"))
            view->tapRow(row);
    if (!waitUntil([] { return visibleTopLevel("unsavedGuardDialog") != nullptr; }, 3000))
        return session.stop("no unsaved-changes guard");
    saveScreen(name(QStringLiteral("guard")));
    if (auto* ignore = visibleTopLevel("unsavedGuardDialog")->findChild<QAbstractButton*>("guardIgnoreButton"))
        ignore->click();
    processEvents(10);
    return 0;
}

QAbstractButton* footerButton(ui::MyApp& app, const char* name)
{
    QWidget* box = app.verticalMenu()->footer()->findChild<QWidget*>(QString::fromLatin1(name));
    return box ? box->findChild<QAbstractButton*>() : nullptr;
}

// The shell of a signed-in site: home and menu, preferences, the two outcomes of a save, and
// the users table.
int shellPictures(tools::ShotsSession& session)
{
    ui::MyApp& app = session.window();
    FakeOperator& server = session.server();
    const QString out = session.outDir();
    const QString lang = session.lang();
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
        return session.stop("the cog did not open the preferences");
    saveScreen(name("preferences-screen"));
    save(preferences, name("preferences"));
    preferences->close();
    waitUntil([&] { return !app.findChild<ui::PreferencesManager*>(); }, 2000);

    QAbstractButton* saveButton = footerButton(app, "saveButton");
    if (!saveButton)
        return session.stop("no save button in the menu");
    saveButton->click();
    if (!waitUntil([&] { return app.findChild<ui::Toast*>() != nullptr; }, 5000))
        return session.stop("the save showed no toast");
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
        return session.stop("the save answered with alerts opened no dialog");
    waitUntil([&] { return feedback->isVisible(); }, 2000);
    saveScreen(name("save-feedback-screen"));
    save(feedback, name("save-feedback"));
    feedback->close();
    processEvents(10);

    waitUntil([&] { return app.findChild<ui::Toast*>() == nullptr; }, 3 * ui::ToastPresenter::kDisplayMs);
    if (!tapMenuLine(app, QStringLiteral("users")))
        return session.stop("no users line in the menu");
    save(&app, name("users"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tools::ShotsSession session(argc, argv, "halix-page-shots",
                                "usage: halix-page-shots OUTDIR [--lang CODE] [--company | --shell]\n");
    if (const int failed = session.start())
        return failed;
    const QString out = session.outDir();
    const QString lang = session.lang();
    const bool company = session.flag("--company");
    const bool shell = session.flag("--shell");
    state::Container& container = session.container();
    ui::MyApp& app = session.window();
    if (shell) {
        container.override(notificationPresenterProvider, [&app](state::Container&) {
            return std::make_unique<NotificationPresenterHolder>(std::make_shared<ui::ToastPresenter>(&app));
        });
    }
    if (!session.showWindow())
        return 1;
    if (shell) {
        save(&app, QStringLiteral("%1/sign-in-%2.png").arg(out, lang));
        // Narrower than high: the card takes the window's width.
        app.resize(600, 950);
        processEvents(10);
        save(&app, QStringLiteral("%1/sign-in-narrow-%2.png").arg(out, lang));
        app.resize(1500, 950);
    }
    const bool signedIn =
        company ? session.signIn(sample::kCompanyUser, sample::kCompanyPassword, pages::kCompanyHomePageId)
                : session.signIn(sample::kSiteUser, sample::kSitePassword, pages::kSiteHomePageId);
    if (!signedIn) {
        save(&app, out + QStringLiteral("/sign-in-failed.png"));
        return session.stop(company ? "the sign-in did not reach the company home page"
                                    : "the sign-in did not reach the site home page");
    }
    if (company) {
        save(&app, QStringLiteral("%1/company-home-%2.png").arg(out, lang));
        return companyShots(session);
    }
    if (shell)
        return shellPictures(session);

    // Users: the three tabs of the first user, then the commune selector.
    if (!tapMenuLine(app, QStringLiteral("users")))
        return session.stop("no users line in the menu");
    const auto users = container.get(usersControllerProvider).users();
    if (users.isEmpty())
        return session.stop("the sample site has no user");
    container.get(usersSelectionControllerProvider).selectUser(users.first());
    processEvents(10);
    auto* panel = findView<ui::UserDetailPanel>(&app);
    if (!panel)
        return session.stop("no user detail panel");
    for (int tab = 0; tab < 3; ++tab) {
        panel->showTab(tab);
        save(&app, QStringLiteral("%1/users-%2-tab%3.png").arg(out, lang).arg(tab + 1));
    }
    panel->showTab(0);
    panel->informations()->openInseeSelector();
    processEvents(10);
    auto* selector = findView<ui::InseeSelector>(&app);
    if (!selector)
        return session.stop("no commune selector");
    selector->searchField()->lineEdit()->setText(QStringLiteral("Saint"));
    selector->search();
    waitUntil([&] { return !selector->results().isEmpty(); }, 5000);
    save(selector, QStringLiteral("%1/users-%2-communes.png").arg(out, lang));
    selector->reject();
    processEvents(10);

    // Devices: live states, then both tabs of a hardware phone.
    if (!tapMenuLine(app, QStringLiteral("devices")))
        return session.stop("no devices line in the menu");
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
            return session.stop("a site page is missing from the menu");
        waitUntil([] { return false; }, 500); // its answers
        if (title == QLatin1String("contacts") || title == QLatin1String("call_log")) {
            // The rows alone first, then the detail of a contact with a photo or of a call
            // with the worst quality figures.
            save(&app, QStringLiteral("%1/%2-%3-rows.png").arg(out, title, lang));
            if (!tapDirectoryRow(app, title == QLatin1String("contacts")))
                return session.stop("no contact with a photo, or no call with packets");
            save(&app, QStringLiteral("%1/%2-%3-detail.png").arg(out, title, lang));
            continue;
        }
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
