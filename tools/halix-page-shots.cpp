// halix-page-shots OUTDIR [--lang CODE]
//
// Starts the local operator service with the sample site in this process, signs the console in
// to it and saves pictures of the users page (its three tabs and the commune selector), of the
// devices page (live states and both detail tabs), of the contacts and call log pages (rows,
// then a contact with a photo and the quality gauges of a call) and of every other site page
// into OUTDIR. Run it under a display server (xvfb-run -a).

#include "app/MyApp.h"
#include "components/AppTheme.h"
#include "components/InseeSelector.h"
#include "components/OrvoTextField.h"
#include "components/VerticalMenu.h"
#include "controllers/LanguageController.h"
#include "controllers/selection/site/DevicesSelectionController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "models/Contact.h"
#include "pages/abstract/TablePage.h"
#include "pages/devices/DeviceDetailPanel.h"
#include "pages/users/UserDetailPanel.h"
#include "pages/users/UserInformationsFields.h"
#include "pages/utilities/CallLogEntry.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/ScopedEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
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
        const auto* view = app.pageWidget()->findChild<ui::TablePageView<ui::CallLogEntry>*>();
        const QList<ui::CallLogEntry> rows = view ? view->shownRows() : QList<ui::CallLogEntry>();
        int worst = -1;
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].log.rxCount > 0 && rows[r].log.getAlertLevel() > worst) {
                worst = rows[r].log.getAlertLevel();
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
}

// Says where the pictures stopped, and fails.
int stop(const char* what)
{
    std::fprintf(stderr, "halix-page-shots: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::applyTheme(application);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: halix-page-shots OUTDIR [--lang CODE]\n", stderr);
        return 2;
    }
    const QString out = args[1];
    QDir().mkpath(out);
    const qsizetype langAt = args.indexOf(QStringLiteral("--lang"));
    const QString lang = langAt > 0 && langAt + 1 < args.size() ? args[langAt + 1] : QStringLiteral("en");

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
    app.resize(1500, 950);
    app.show();
    if (!waitUntil([&] { return app.isReleaseCheckDone(); }, 10000))
        return stop("the release check did not end");
    auto field = [&](const char* name) { return app.findChild<QWidget*>(name)->findChild<QLineEdit*>(); };
    QTest::keyClicks(field("domainField"), QString::fromLatin1(sample::kDomain));
    QTest::keyClicks(field("userField"), QString::fromLatin1(sample::kSiteUser));
    QTest::keyClicks(field("passwordField"), QString::fromLatin1(sample::kSitePassword));
    QTest::mouseClick(app.findChild<QAbstractButton*>("signInButton"), Qt::LeftButton);
    if (!waitUntil([&] { return app.shownPage() && app.shownPage()->pageId() == pages::kSiteHomePageId; }, 10000)) {
        save(&app, out + QStringLiteral("/sign-in-failed.png"));
        return stop("the sign-in did not reach the site home page");
    }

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
        if (title == QLatin1String("contacts") || title == QLatin1String("call_log")) {
            // The rows alone first, then the detail of a contact with a photo or of a call
            // with the worst quality figures.
            save(&app, QStringLiteral("%1/%2-%3-rows.png").arg(out, title, lang));
            if (!tapDirectoryRow(app, title == QLatin1String("contacts")))
                return stop("no contact with a photo, or no call with packets");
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
