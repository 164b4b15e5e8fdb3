// The site pages offscreen over one big site: 2,000 users (a 1,000-number range, ten Internal
// keys and two phones each), 3,000 devices, 300 groups of 20, 500 hotel rooms, 500 inbound
// routes over 10,000 SDA numbers and 200 dialplans of 150 modules.
// Users and devices: first painted frame, a search keystroke, selecting a user to the painted
// supervision tab, a burst of 1,000 supervision events to the repainted table.
// Hotel: first painted frame, a search keystroke. Groups: selecting a group to its painted form.
// Summary text, the SDA choices of a route and the favourites list.
// A small site whose first user's name, first group's label and first dialplan's label are words
// of 2.4 MB: the users page opened to its first frame, a hover over that user's row (its tooltips
// and repaint), that group's card opened; the deletion dialog of each of those records, the
// members list of a group, and the usage confirmation of the music they use, each opened to its
// painted frame.
#include "BenchApplication.h"
#include "StallMeter.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoDialog.h"
#include "components/music/WidgetMusicDialogs.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/selection/site/GroupsSelectionController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"
#include "controllers/site/groups/GroupsController.h"
#include "controllers/site/hotel/RoomsController.h"
#include "controllers/site/users/UsersController.h"
#include "i18n/Translation.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "pages/devices/DevicesPage.h"
#include "pages/route/DialplansPage.h"
#include "pages/route/FavouritesPage.h"
#include "pages/site/GroupsPage.h"
#include "pages/site/HotelPage.h"
#include "pages/users/UserDetailPanel.h"
#include "pages/users/UsersPage.h"
#include "pages/utilities/ConfigSummaryView.h"
#include "state/Container.h"
#include "utils/Console.h"
#include "utils/music/MusicUsage.h"
#include "utils/site/InboundRoutesUtils.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QTableView>
#include <QToolTip>

#include <benchmark/benchmark.h>

#include <map>

using namespace halix;

namespace {

QApplication& app()
{
    static QApplication& application = benchApplication("bench_site_pages");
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

constexpr int kUsers = 2000;
constexpr int kDevices = 3000;
constexpr int kGroups = 300;
constexpr int kGroupSize = 20;
constexpr int kRooms = 500;
constexpr int kRoutes = 500;
constexpr int kSdas = 10000;
constexpr int kDialplans = 200;
constexpr int kModules = 150;

QString sdaNumber(int i)
{
    return QStringLiteral("0970%1").arg(i, 6, 10, QLatin1Char('0'));
}

// The one big site every case reads: the document and the PBX parameters.
struct BigSite
{
    std::shared_ptr<const models::AccountConfig> document;
    models::AdminConfig params;
};

BigSite makeBigSite()
{
    static const QStringList names = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit"};
    BigSite site;
    auto doc = std::make_shared<models::AccountConfig>();
    doc->context = QStringLiteral("ctx");
    for (int i = 0; i < kDevices; ++i) {
        models::Device d;
        d.name = QStringLiteral("Device%1").arg(i + 1);
        d.sip = QStringLiteral("SIP_ctx_%1").arg(i + 1);
        d.password = QStringLiteral("Pass%1").arg(i);
        d.label = QStringLiteral("Desk %1").arg(i);
        d.activated = i % 10 != 0;
        d.driver = QStringLiteral("Yealink T46");
        d.useDHCP = i % 2 == 0;
        d.ip = QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
        d.netMask = QStringLiteral("255.255.0.0");
        d.gateway = QStringLiteral("10.0.0.1");
        d.dns = QStringLiteral("10.0.0.2");
        doc->devices.allDevices.append(d);
    }
    for (int i = 0; i < kUsers; ++i) {
        models::User u;
        u.username = QStringLiteral("User%1").arg(i + 1);
        u.name = names[i % names.size()] + QString::number(i);
        u.firstname = QStringLiteral("Ann");
        u.internalNum = QString::number(100 + i % 1000);
        u.userLogin = u.name + QStringLiteral(".Ann");
        u.userPassword = QStringLiteral("Secret12345");
        u.voicemailPswd = QStringLiteral("1234");
        u.email = u.userLogin + QStringLiteral("@demo.local");
        // Two phones each: 4,000 references over 3,000 devices, the first 1,000 shared.
        u.telRes = {QStringLiteral("Device%1").arg((2 * i) % kDevices + 1),
                    QStringLiteral("Device%1").arg((2 * i + 1) % kDevices + 1)};
        if (i % 5 == 0)
            u.sdaIn = sdaNumber(i);
        for (int k = 0; k < 10; ++k)
            u.blfKeys.append({2, QStringLiteral("User%1").arg((i + k) % kUsers + 1), QStringLiteral("Key")});
        u.viewRealName = 1;
        doc->users.allUsers.append(u);
    }
    for (int g = 0; g < kGroups; ++g) {
        models::Group group = models::Group::Empty(QStringLiteral("Group%1").arg(g + 1),
                                                   QStringLiteral("Team %1").arg(g + 1), QStringLiteral("0000"));
        for (int k = 0; k < kGroupSize; ++k)
            group.users.append(QStringLiteral("User%1").arg((g * kGroupSize + k) % kUsers + 1));
        doc->groups.allGroups.append(group);
    }
    for (int r = 0; r < kRooms; ++r) {
        models::Room room;
        room.number = r + 1;
        room.language = QStringLiteral("fr");
        room.sip = QStringLiteral("SIPH_ctx_%1").arg(r + 1);
        room.pass = QStringLiteral("RoomPass%1").arg(r);
        room.driver = QStringLiteral("Yealink T46");
        room.affName = QStringLiteral("Room %1").arg(r + 1);
        if (r % 2 == 0)
            room.sda = sdaNumber(kSdas - 1 - r);
        room.port = 1;
        room.isLocal = true;
        doc->hotelRoom.allRooms.append(room);
    }
    for (int d = 0; d < kDialplans; ++d) {
        Dialplan dialplan;
        dialplan.name = QStringLiteral("dialplan%1").arg(d);
        dialplan.label = QStringLiteral("Dialplan %1").arg(d);
        for (int m = 0; m < kModules; ++m) {
            auto module = std::make_shared<WaitModule>();
            module->name = QStringLiteral("Module%1").arg(m);
            if (m % 3)
                module->label = QStringLiteral("Wait %1").arg(m);
            module->shared = m % 10 == 0;
            dialplan.modules.append(module);
        }
        doc->dialplans.allDialPlans.append(dialplan);
    }
    for (int r = 0; r < kRoutes; ++r) {
        models::IncomingRoute route;
        route.label = QStringLiteral("Route %1").arg(r);
        route.language = QStringLiteral("fr");
        if (r % 10 == 9)
            route.type = QStringLiteral("Conference");
        else
            route.dialplan = QStringLiteral("dialplan%1").arg(r % kDialplans);
        for (int k = 0; k < kSdas / kRoutes; ++k)
            route.sdas.append(sdaNumber(r * (kSdas / kRoutes) + k));
        doc->incomingRoutes.allRoutes.append(route);
    }
    site.document = doc;
    site.params.plageMin = 100;
    site.params.plageMax = 1099;
    site.params.extensionLimit = 5000;
    for (int i = 0; i < kSdas; ++i)
        site.params.allSda.append({sdaNumber(i), 1});
    return site;
}

const BigSite& bigSite()
{
    static const BigSite site = makeBigSite();
    return site;
}

// A container holding the big site.
struct Loaded
{
    state::Container container;

    explicit Loaded(const BigSite& site = bigSite())
    {
        app();
        container.get(accountConfigControllerProvider).setValue(site.document);
        container.get(adminConfigControllerProvider).setValue(site.params);
    }
};

// A page of the big site, shown offscreen.
struct Shown : Loaded
{
    ui::PageContext context;
    std::shared_ptr<const ui::PageInterface> page;
    QWidget* host = nullptr;

    explicit Shown(std::shared_ptr<const ui::PageInterface> made, const BigSite& site = bigSite())
        : Loaded(site), page(std::move(made))
    {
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

// Builds the page and paints its first frame, again and again.
template <class Page> void BM_FirstFrame(benchmark::State& state, std::type_identity<Page>)
{
    Shown shown(std::make_shared<Page>());
    for (auto _ : state) {
        shown.show();
        state.PauseTiming();
        delete shown.host;
        shown.host = nullptr;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_FirstFrame, Users, std::type_identity<ui::UsersPage>{})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_FirstFrame, Devices, std::type_identity<ui::DevicesPage>{})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_FirstFrame, Hotel, std::type_identity<ui::HotelPage>{})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Types the texts in turn in the search bar over the columns labelled `labels` (every
// searchable column when none), each to the repainted frame.
template <class Page>
void BM_SearchKeystroke(benchmark::State& state, std::type_identity<Page>, QStringList labels, QStringList texts)
{
    auto page = std::make_shared<Page>();
    Shown shown(page);
    shown.show();
    if (labels.isEmpty())
        labels = page->searchableLabels(shown.context);
    auto& search = shown.container.get(tablePageSearchControllerProvider);
    search.set(SearchData{true, QString(), labels});
    shown.host->repaint();
    int i = 0;
    for (auto _ : state) {
        search.set(search.get().copyWith(std::nullopt, texts[i++ % texts.size()]));
        shown.host->repaint();
    }
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, Users, std::type_identity<ui::UsersPage>{},
                  QStringList{"Name", "First name", "Number"}, QStringList{"m", "ma", "mar", "ma"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_SearchKeystroke, Devices, std::type_identity<ui::DevicesPage>{},
                  QStringList{"Identifier", "Number", "Comment"}, QStringList{"1", "12", "123", "12"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
// Every searchable column: number, identifier, connection, driver, SDA and MAC.
BENCHMARK_CAPTURE(BM_SearchKeystroke, Hotel, std::type_identity<ui::HotelPage>{}, QStringList{},
                  QStringList{"1", "12", "123", "12"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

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

// Selecting another group to its painted form: members chosen among 2,000 users.
void BM_GroupFormOpen(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::GroupsPage>());
    shown.show();
    auto& selection = shown.container.get(groupsSelectionControllerProvider);
    const QList<models::Group>& groups = shown.container.get(groupsControllerProvider).groups();
    int i = 0;
    for (auto _ : state) {
        selection.selectGroup(groups[i++ % groups.size()]);
        shown.host->repaint();
    }
}
BENCHMARK(BM_GroupFormOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_SummaryText(benchmark::State& state)
{
    Loaded loaded;
    for (auto _ : state) {
        const QString text = ui::ConfigSummaryView::buildText(loaded.container, false);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_SummaryText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_RouteSdaChoices(benchmark::State& state)
{
    Loaded loaded;
    state::Container& ref = loaded.container;
    for (auto _ : state) {
        const QStringList offered = InboundRoutesUtils::offeredSdas(
            ref.get(adminConfigControllerProvider).get()->allSda, ref.get(usersControllerProvider).users(),
            ref.get(roomsControllerProvider).rooms());
        benchmark::DoNotOptimize(offered.size());
    }
}
BENCHMARK(BM_RouteSdaChoices)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_FavouritesList(benchmark::State& state)
{
    Loaded loaded;
    const auto page = std::make_shared<ui::FavouritesPage>();
    auto keep = loaded.container.get(dialplansControllerProvider).listen([] {});
    for (auto _ : state) {
        const QList<models::Favourite> favourites = page->getData(loaded.container);
        benchmark::DoNotOptimize(favourites.size());
    }
}
BENCHMARK(BM_FavouritesList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

namespace {

const QString kLongTextMusic = QStringLiteral("hold.mp3");

// 20 users, 5 groups of 5 and 3 dialplans; the first user's name, the first group's label and the
// first dialplan's label are one word of `length` characters (2.4 MB, or 10 for the same pages
// without a long text). That user and that group use the music kLongTextMusic.
const BigSite& longTextSite(qsizetype length)
{
    static std::map<qsizetype, BigSite> sites;
    const auto [at, added] = sites.try_emplace(length);
    BigSite& made = at->second;
    if (!added)
        return made;
    const QString word(length, QLatin1Char('x'));
    auto doc = std::make_shared<models::AccountConfig>();
    doc->context = QStringLiteral("ctx");
    for (int i = 0; i < 20; ++i) {
        models::User u;
        u.username = QStringLiteral("User%1").arg(i + 1);
        u.name = i == 0 ? word : QStringLiteral("Name%1").arg(i);
        u.firstname = QStringLiteral("Ann");
        u.internalNum = QString::number(100 + i);
        if (i == 0)
            u.voicemailBusy = kLongTextMusic;
        doc->users.allUsers.append(u);
    }
    for (int g = 0; g < 5; ++g) {
        models::Group group =
            models::Group::Empty(QStringLiteral("Group%1").arg(g + 1),
                                 g == 0 ? word : QStringLiteral("Team %1").arg(g + 1), QStringLiteral("0000"));
        for (int k = 0; k < 5; ++k)
            group.users.append(QStringLiteral("User%1").arg(k + 1));
        if (g == 0)
            group.moh = kLongTextMusic;
        doc->groups.allGroups.append(group);
    }
    for (int d = 0; d < 3; ++d) {
        Dialplan dialplan;
        dialplan.name = QStringLiteral("dialplan%1").arg(d);
        dialplan.label = d == 0 ? word : QStringLiteral("Dialplan %1").arg(d);
        doc->dialplans.allDialPlans.append(dialplan);
    }
    made.document = doc;
    made.params.plageMin = 100;
    made.params.plageMax = 1099;
    made.params.extensionLimit = 5000;
    return made;
}

void longTextLengths(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(2'400'000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

// Whether the page's table holds every user of the long-text site (a list comes in slices).
bool filled(const Shown& shown)
{
    const auto* table = shown.host ? shown.host->findChild<QTableView*>() : nullptr;
    return table && table->model()->rowCount() >= 20;
}

// To the painted frame of the filled table; the longest stall of the interface thread meanwhile
// (a timer of 1 ms, as the window would see it).
void BM_LongTextUsersPageOpen(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::UsersPage>(), longTextSite(state.range(0)));
    double longest = 0;
    for (auto _ : state) {
        StallMeter meter;
        shown.show();
        meter.runUntil([&] { return filled(shown); });
        // Painted from the event loop, as a window's frame would be.
        bool painted = false;
        QTimer::singleShot(0, shown.host, [&] {
            (void)shown.host->grab();
            painted = true;
        });
        longest = std::max(longest, meter.runUntil([&] { return painted; }));
        state.PauseTiming();
        delete shown.host;
        shown.host = nullptr;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(BM_LongTextUsersPageOpen)->Apply(longTextLengths);

// The pointer over each cell of the long user's row in turn: the tooltip asked, the row repainted.
void BM_LongTextRowHover(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::UsersPage>(), longTextSite(state.range(0)));
    shown.show();
    StallMeter().runUntil([&] { return filled(shown); });
    auto* table = shown.host->findChild<QTableView*>();
    if (!table) {
        state.SkipWithError("no table");
        return;
    }
    int row = -1;
    const QAbstractItemModel* model = table->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data().toString().startsWith(QLatin1String("xxxxxxxxxx")))
                row = r;
    if (row < 0) {
        state.SkipWithError("no long row");
        return;
    }
    table->scrollTo(model->index(row, 0));
    QWidget* viewport = table->viewport();
    for (auto _ : state) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QRect cell = table->visualRect(model->index(row, c));
            if (!cell.isValid())
                continue;
            QMouseEvent move(QEvent::MouseMove, cell.center(), viewport->mapToGlobal(cell.center()), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            QHelpEvent help(QEvent::ToolTip, cell.center(), viewport->mapToGlobal(cell.center()));
            QApplication::sendEvent(viewport, &help);
            (void)viewport->grab(cell); // painted now: a repaint may wait for the window
        }
        QToolTip::hideText();
    }
}
BENCHMARK(BM_LongTextRowHover)->Apply(longTextLengths);

// The long group's card opened, then another group's, each to its painted frame.
void BM_LongTextGroupCardOpen(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::GroupsPage>(), longTextSite(state.range(0)));
    shown.show();
    auto& selection = shown.container.get(groupsSelectionControllerProvider);
    const QList<models::Group>& groups = shown.container.get(groupsControllerProvider).groups();
    for (auto _ : state) {
        selection.selectGroup(groups[0]);
        (void)shown.host->grab();
        state.PauseTiming();
        selection.selectGroup(groups[1]);
        (void)shown.host->grab();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongTextGroupCardOpen)->Apply(longTextLengths);

// The window the dialogs open over.
struct Window
{
    QWidget widget;
    Window()
    {
        widget.resize(1280, 800);
        widget.show();
    }
};

// The deletion dialog of the page's first record (the one whose text is long), from the tap to
// its painted frame; closed between two.
template <class Page> void BM_LongTextDeletionDialog(benchmark::State& state, std::type_identity<Page>)
{
    const auto page = std::make_shared<Page>();
    Loaded loaded(longTextSite(state.range(0)));
    Window window;
    ui::PageContext context;
    context.ref = &loaded.container;
    context.window = &window.widget;
    const auto rows = page->getData(loaded.container);
    if (rows.isEmpty()) {
        state.SkipWithError("no record");
        return;
    }
    for (auto _ : state) {
        const QPointer<ui::ConfirmationDialog> dialog = page->confirmDelete(context, page->rowKey(rows.front(), 0));
        (void)dialog->grab();
        state.PauseTiming();
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_LongTextDeletionDialog, Users, std::type_identity<ui::UsersPage>{})->Apply(longTextLengths);
BENCHMARK_CAPTURE(BM_LongTextDeletionDialog, Groups, std::type_identity<ui::GroupsPage>{})->Apply(longTextLengths);
BENCHMARK_CAPTURE(BM_LongTextDeletionDialog, Dialplans, std::type_identity<ui::DialplansPage>{})
    ->Apply(longTextLengths);

// The members list of a group's card, among them the user whose name is long, opened to its
// painted frame; closed between two.
void BM_LongTextMembersList(benchmark::State& state)
{
    Shown shown(std::make_shared<ui::GroupsPage>(), longTextSite(state.range(0)));
    shown.show();
    auto& selection = shown.container.get(groupsSelectionControllerProvider);
    selection.selectGroup(shown.container.get(groupsControllerProvider).groups()[1]);
    (void)shown.host->grab();
    auto* box = shown.host->findChild<ui::ComboboxField*>(QStringLiteral("groupMembers"));
    if (!box) {
        state.SkipWithError("no members list");
        return;
    }
    for (auto _ : state) {
        box->openPopup();
        (void)box->popup()->grab();
        state.PauseTiming();
        box->popup()->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongTextMembersList)->Apply(longTextLengths);

QCoro::Task<bool> keepMusic()
{
    co_return false;
}

// The confirmation of the removal of a music that the long user and the long group use, its
// usage listed, opened to its painted frame; closed between two.
void BM_LongTextMusicUsage(benchmark::State& state)
{
    Loaded loaded(longTextSite(state.range(0)));
    Window window;
    const MusicRemovalPrompt prompt{models::OrvoMusic{1, kLongTextMusic, 3},
                                    MusicUsageUtils::scan(*longTextSite(state.range(0)).document, kLongTextMusic)};
    ui::WidgetMusicDialogs dialogs(&window.widget);
    for (auto _ : state) {
        auto asking = dialogs.confirmRemoval(prompt, keepMusic);
        auto* dialog = window.widget.findChild<ui::ConfirmationDialog*>();
        if (!dialog) {
            state.SkipWithError("no confirmation");
            return;
        }
        (void)dialog->grab();
        state.PauseTiming();
        dialog->reject();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongTextMusicUsage)->Apply(longTextLengths);

} // namespace
