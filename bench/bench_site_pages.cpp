// The users and devices pages offscreen over 2,000 users (a 1,000-number range, ten Internal
// keys each) and 1,000 devices: first painted frame, a search keystroke, selecting a user to
// the painted supervision tab, and a burst of 1,000 supervision events to the repainted table.
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"
#include "i18n/Translation.h"
#include "pages/devices/DevicesPage.h"
#include "pages/users/UserDetailPanel.h"
#include "pages/users/UsersPage.h"
#include "state/Container.h"
#include "utils/Console.h"

#include <QApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

using namespace halix;

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_site_pages";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    static bool ready = [] {
        AppLocalizations english(QStringLiteral("en"));
        if (english.load())
            AppLocalizations::install(english);
        QLoggingCategory::setFilterRules(QStringLiteral("halix.info=false")); // the console stays quiet
        return true;
    }();
    (void)ready;
    return application;
}

std::shared_ptr<const models::AccountConfig> makeSite()
{
    static const QStringList names = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit"};
    auto doc = std::make_shared<models::AccountConfig>();
    doc->context = QStringLiteral("ctx");
    for (int i = 0; i < 1000; ++i) {
        models::Device d;
        d.name = QStringLiteral("Device%1").arg(i + 1);
        d.sip = QStringLiteral("SIP_ctx_%1").arg(i + 1);
        d.label = QStringLiteral("Desk %1").arg(i);
        d.activated = i % 10 != 0;
        d.driver = QStringLiteral("Yealink T46");
        doc->devices.allDevices.append(d);
    }
    for (int i = 0; i < 2000; ++i) {
        models::User u;
        u.username = QStringLiteral("User%1").arg(i + 1);
        u.name = names[i % names.size()] + QString::number(i);
        u.firstname = QStringLiteral("Ann");
        u.internalNum = QString::number(100 + i % 1000);
        u.userLogin = u.name + QStringLiteral(".Ann");
        u.userPassword = QStringLiteral("Secret12345");
        if (i < 1000)
            u.telRes = {QStringLiteral("Device%1").arg(i + 1)};
        for (int k = 0; k < 10; ++k)
            u.blfKeys.append({2, QStringLiteral("User%1").arg((i + k) % 2000 + 1), QStringLiteral("Key")});
        u.viewRealName = 1;
        doc->users.allUsers.append(u);
    }
    return doc;
}

struct Shown
{
    state::Container container;
    ui::PageContext context;
    std::shared_ptr<const ui::PageInterface> page;
    QWidget* host = nullptr;

    explicit Shown(std::shared_ptr<const ui::PageInterface> made) : page(std::move(made))
    {
        app();
        static const auto site = makeSite();
        container.get(accountConfigControllerProvider).setValue(site);
        models::AdminConfig params;
        params.plageMin = 100;
        params.plageMax = 1099;
        params.extensionLimit = 5000;
        container.get(adminConfigControllerProvider).setValue(params);
        context.ref = &container;
    }
    ~Shown() { delete host; }
    void show()
    {
        host = static_cast<const ui::ConsumerPage&>(*page).getContent(context);
        host->resize(1400, 900);
        host->show();
        host->repaint();
    }
};

void BM_UsersFirstFrame(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::UsersPage>());
    for (auto _ : state) {
        shown.show();
        state.PauseTiming();
        delete shown.host;
        shown.host = nullptr;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UsersFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_UsersSearchKeystroke(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::UsersPage>());
    shown.show();
    auto& search = shown.container.get(tablePageSearchControllerProvider);
    search.set(SearchData{true, QString(), {"Name", "First name", "Number"}});
    shown.host->repaint();
    const QStringList texts = {"m", "ma", "mar", "ma"};
    int i = 0;
    for (auto _ : state) {
        search.set(search.get().copyWith(std::nullopt, texts[i++ % texts.size()]));
        shown.host->repaint();
    }
}
BENCHMARK(BM_UsersSearchKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_SelectUserToSupervisionTab(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::UsersPage>());
    shown.show();
    auto& selection = shown.container.get(usersSelectionControllerProvider);
    auto keep = selection.listen([] {});
    // The supervision tab is the one kept from user to user.
    selection.select(QStringLiteral("User1"));
    // Showing a tab replaces widgets: find the panel first, then turn it.
    ui::UserDetailPanel* panel = nullptr;
    for (QWidget* child : shown.host->findChildren<QWidget*>())
        if ((panel = dynamic_cast<ui::UserDetailPanel*>(child)))
            break;
    if (panel)
        panel->showTab(2);
    int i = 0;
    for (auto _ : state) {
        selection.select(QStringLiteral("User%1").arg(2 + i++ % 1000));
        shown.host->repaint();
    }
}
BENCHMARK(BM_SelectUserToSupervisionTab)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_DevicesFirstFrame(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::DevicesPage>());
    for (auto _ : state) {
        shown.show();
        state.PauseTiming();
        delete shown.host;
        shown.host = nullptr;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DevicesFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DevicesSearchKeystroke(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::DevicesPage>());
    shown.show();
    auto& search = shown.container.get(tablePageSearchControllerProvider);
    search.set(SearchData{true, QString(), {"Identifier", "Number", "Comment"}});
    shown.host->repaint();
    const QStringList texts = {"1", "12", "123", "12"};
    int i = 0;
    for (auto _ : state) {
        search.set(search.get().copyWith(std::nullopt, texts[i++ % texts.size()]));
        shown.host->repaint();
    }
}
BENCHMARK(BM_DevicesSearchKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_DevicesEventBurst(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::DevicesPage>());
    shown.show();
    QCoreApplication::processEvents();
    auto& supervision = shown.container.get(devicesSupervisionControllerProvider);
    QStringList messages;
    for (int i = 0; i < 1000; ++i)
        messages.append(QStringLiteral(R"({"device": "SIP_CTX_%1", "status": %2})").arg(i + 1).arg(1 + i % 8));
    int round = 0;
    for (auto _ : state) {
        for (const QString& message : messages)
            supervision.handleMessage(round % 2 ? message : QString(message).replace("\"status\": ", "\"status\": 1"));
        QCoreApplication::processEvents();
        shown.host->repaint();
        ++round;
    }
}
BENCHMARK(BM_DevicesEventBurst)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
