// The console over the sample site, as it is (long:0) and with every record text long (long:1:
// 100,000 characters and more: names of users and contacts, labels of groups, dialplans, modules,
// devices, musics and company nodes), in German: each screen's states opened as a user opens
// them, from the tap to the painted frame. Each benchmark walks one screen: the page, its first
// row, each tab, every combobox list of each state and its deletion dialog. "slowest_ms" is its
// slowest state, named in the label; every state should be under 200 ms. The local operator
// service runs in a process of its own.
#include "BenchApplication.h"

#include "app/MyApp.h"
#include "components/AppTheme.h"
#include "components/Buttons.h"
#include "components/ComboboxPopup.h"
#include "components/OrvoCombobox.h"
#include "components/TableCellDelegate.h"
#include "components/VerticalMenu.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/DialplanEditorDialogs.h"
#include "components/music/MusicManager.h"
#include "components/music/MusicPicker.h"
#include "controllers/LanguageController.h"
#include "controllers/music/MusicController.h"
#include "controllers/music/MusicSelectionController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/abstract/ConsumerPage.h"
#include "pages/abstract/TableModels.h"
#include "pages/company/TreeDetail.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/LongRecordTexts.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"
#include "utils/Network.h"
#include "utils/music/MusicUtils.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include <sys/prctl.h>

using namespace halix;
using namespace halix::test;

namespace {

// HALIX_BENCH_STATES=1 prints each state's time.
const bool kEveryState = qEnvironmentVariableIntValue("HALIX_BENCH_STATES") != 0;

// The slowest state of a walk, and how many it opened.
struct Walk
{
    double slowestMs = 0;
    QString slowest;
    double totalMs = 0;
    int states = 0;
    int walks = 0;

    // Takes in the states of one walk.
    void add(const Walk& one)
    {
        if (one.slowestMs > slowestMs) {
            slowestMs = one.slowestMs;
            slowest = one.slowest;
        }
        states += one.states;
        ++walks;
    }

    void report(benchmark::State& state) const
    {
        state.counters["slowest_ms"] = slowestMs;
        state.counters["states"] = double(states) / std::max(walks, 1);
        state.SetLabel(slowest.left(120).toStdString());
    }
};

// The console signed in over the long-text sample site, as a site or as a company administrator.
class Console
{
public:
    enum class Kind { Site, Company };

    Console(Kind kind, bool longTexts) : longTexts(longTexts)
    {
        if (!startService())
            return;
        // The service's clock and the console's: the tests' fixed time, whatever the day.
        useFixedClock(container);
        ui::applyTheme(*qApp);
        app = std::make_unique<ui::MyApp>(container);
        app->resize(1280, 800);
        app->show();
        waitUntil([&] { return app->isReleaseCheckDone(); });
        container.get(languageControllerProvider).setLanguage(Language::de);
        processEvents(5);
        const bool site = kind == Kind::Site;
        signIn(site ? sample::kSiteUser : sample::kCompanyUser,
               site ? sample::kSitePassword : sample::kCompanyPassword);
        ready = waitUntil(
            [&] {
                const QString shown = app->shownPage() ? app->shownPage()->pageId() : QString();
                return shown == (site ? pages::kSiteHomePageId : pages::kCompanyHomePageId);
            },
            60000);
        processEvents(5);
    }
    ~Console()
    {
        app.reset();
        processEvents();
        service.kill();
        service.waitForFinished();
    }

    // The window the user looks at: the modal dialog in front, or the main window.
    QWidget* front() const
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal ? modal : app.get();
    }

    QString shownTitle() const { return app->shownPage() ? app->shownPage()->title() : QString(); }

    bool tapMenuLine(const QString& title)
    {
        for (ui::MenuPageLine* line : app->verticalMenu()->lines())
            if (line->page()->title() == title) {
                QTest::mouseClick(line, Qt::LeftButton);
                return true;
            }
        return false;
    }

    // The page of the menu line `title`, from another page: timed from the tap.
    bool openPage(Walk& walk, const QString& title)
    {
        for (ui::MenuPageLine* line : app->verticalMenu()->lines())
            if (line->page()->title() != title) {
                QTest::mouseClick(line, Qt::LeftButton);
                break;
            }
        processEvents(5);
        return time(
            walk, title, [&] { tapMenuLine(title); }, [&] { return shownTitle() == title && app->pageWidget(); });
    }

    // Times one state: `act`, then the events until `done`, then a painted frame of the window
    // in front. False when the state never came.
    template <class Act, class Done> bool time(Walk& walk, const QString& name, Act act, Done done)
    {
        QElapsedTimer clock;
        clock.start();
        act();
        if (!waitUntil(done, 30000))
            return false;
        QCoreApplication::processEvents();
        (void)front()->grab();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (kEveryState)
            std::fprintf(stderr, "%8.1f ms  %s\n", ms, qPrintable(name.left(160)));
        walk.totalMs += ms;
        ++walk.states;
        if (ms > walk.slowestMs) {
            walk.slowestMs = ms;
            walk.slowest = name;
        }
        return true;
    }

    // Each combobox list of the window in front opened, painted and closed.
    void lists(Walk& walk, const QString& state)
    {
        QList<QPointer<ui::ComboboxField>> boxes;
        for (ui::ComboboxField* box : front()->findChildren<ui::ComboboxField*>())
            if (box->isVisible() && box->isEnabled())
                boxes.append(box);
        for (const QPointer<ui::ComboboxField>& box : boxes) {
            if (!box || !box->isVisible())
                continue;
            for (QWidget* w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                    scroll->ensureWidgetVisible(box);
                    break;
                }
            processEvents();
            time(
                walk, state + QStringLiteral(", list of ") + box->objectName(), [&] { box->openPopup(); },
                [&] { return !box || box->popup()->isVisible(); });
            if (box) {
                (void)box->popup()->grab();
                box->popup()->hide();
            }
            processEvents();
        }
    }

    // The state in front with its lists, then each other tab of each tab bar with its lists.
    void tabs(Walk& walk, const QString& state)
    {
        lists(walk, state);
        QList<QPointer<QTabBar>> bars;
        for (QTabBar* bar : front()->findChildren<QTabBar*>())
            if (bar->isVisible() && bar->count() > 1)
                bars.append(bar);
        for (const QPointer<QTabBar>& bar : bars)
            for (int i = 0; bar && bar->isVisible() && i < bar->count(); ++i) {
                if (i == bar->currentIndex() || !bar->isTabEnabled(i))
                    continue;
                const QString name = QStringLiteral("%1, tab %2").arg(state).arg(i);
                time(
                    walk, name, [&] { bar->setCurrentIndex(i); }, [] { return true; });
                lists(walk, name);
            }
    }

    // The deletion dialog of the record shown, from its button, with its lists; then closed.
    void deletion(Walk& walk, const QString& state)
    {
        QAbstractButton* remove = nullptr;
        for (QAbstractButton* button : app->pageWidget()->findChildren<QAbstractButton*>())
            if ((button->objectName() == QLatin1String("deleteButton") ||
                 button->objectName() == QLatin1String("treeDeleteButton")) &&
                button->isVisible() && button->isEnabled())
                remove = button;
        if (!remove)
            return;
        const bool shown = time(
            walk, state + QStringLiteral(", deletion"), [&] { QTest::mouseClick(remove, Qt::LeftButton); },
            [] {
                const QWidget* modal = QApplication::activeModalWidget();
                return modal && modal->isVisible() && modal->objectName() == QLatin1String("deleteDialog");
            });
        if (!shown)
            return;
        lists(walk, state + QStringLiteral(", deletion"));
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
        waitUntil([] { return !QApplication::activeModalWidget(); });
        processEvents(5);
    }

    // The first row of the page's table selected, as a tap selects it.
    void firstRow(Walk& walk, const QString& state)
    {
        auto* table = app->pageWidget()->findChild<QTableView*>();
        if (!table || !waitUntil([&] { return table->model()->rowCount() > 0; }, 3000))
            return;
        time(
            walk, state + QStringLiteral(", first row"),
            [&] {
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualRect(table->model()->index(0, 0)).center());
            },
            [] { return true; });
    }

    // Clicks the tree list's row of `label` (long in this site) and waits for its details.
    bool openTreeRow(Walk& walk, const QString& label)
    {
        auto* chain = app->pageWidget()->findChild<ui::ChainPageView*>();
        if (!chain)
            return false;
        const QString text = longTexts ? longRecordText(label) : label;
        QTableView* list = chain->list();
        int row = -1;
        waitUntil([&] {
            for (int i = 0; i < list->model()->rowCount() && row < 0; ++i)
                if (list->model()->index(i, 0).data(Qt::DisplayRole).toString() == text)
                    row = i;
            return row >= 0;
        });
        if (row < 0)
            return false;
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        return time(
            walk, label,
            [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center()); },
            [&] {
                auto* detail = app->pageWidget()->findChild<ui::TreeDetail*>();
                return detail && detail->isVisible() && !chain->shownChain().isEmpty() &&
                       chain->shownChain().last().label == text;
            });
    }

    // The local operator service, in a process of its own: its work is not the console's.
    QProcess service;
    std::unique_ptr<ScopedEnv> apiUrl;
    std::unique_ptr<ScopedEnv> provisioningUrl;
    FakeSecureStorage storage;
    state::Container container;
    std::unique_ptr<ui::MyApp> app;
    bool ready = false;
    bool longTexts = false;

private:
    // Starts the service and points the console at it, once it says where it listens.
    bool startService()
    {
        QStringList arguments{QStringLiteral("--port"), QStringLiteral("0")};
        if (longTexts)
            arguments.append(QStringLiteral("--long-record-texts"));
        service.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        service.start(QStringLiteral(HALIX_FAKE_OPERATOR), arguments);
        QByteArray said;
        const auto urlAfter = [&](QByteArrayView heading) {
            for (const QByteArray& line : said.split('\n'))
                if (line.trimmed().startsWith(heading))
                    return line.trimmed().mid(heading.size()).trimmed();
            return QByteArray();
        };
        QDeadlineTimer deadline(30000);
        while (urlAfter("provisioning:").isEmpty() && !deadline.hasExpired() && service.waitForReadyRead(1000))
            said += service.readAllStandardOutput();
        if (urlAfter("provisioning:").isEmpty())
            return false;
        sharedNetworkManager().clearConnectionCache();
        apiUrl = std::make_unique<ScopedEnv>("HALIX_API_URL", urlAfter("REST API:"));
        provisioningUrl = std::make_unique<ScopedEnv>("HALIX_PROVISIONING_URL", urlAfter("provisioning:"));
        return true;
    }

    void signIn(const char* user, const char* password)
    {
        const auto field = [&](const char* name) {
            return app->findChild<QWidget*>(QString::fromLatin1(name))->findChild<QLineEdit*>();
        };
        for (const auto& [name, text] : {std::pair{"domainField", sample::kDomain}, std::pair{"userField", user},
                                         std::pair{"passwordField", password}}) {
            field(name)->clear();
            QTest::keyClicks(field(name), QString::fromLatin1(text));
        }
        QTest::mouseClick(app->findChild<QAbstractButton*>(QStringLiteral("signInButton")), Qt::LeftButton);
    }
};

// One console at a time, kept from one benchmark to the next of the same kind; a private home
// so that nothing the console stores reaches the caller's files.
Console& console(Console::Kind kind, const benchmark::State& state)
{
    const bool longTexts = state.range(0) != 0;
    static QTemporaryDir home;
    static std::unique_ptr<ScopedEnv> homeEnv;
    static Console* made = nullptr;
    static std::pair madeAs{Console::Kind::Site, true};
    if (!homeEnv) {
        benchApplication("bench_long_values");
        homeEnv = std::make_unique<ScopedEnv>("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }
    if (!made || madeAs != std::pair{kind, longTexts}) {
        delete made;
        made = new Console(kind, longTexts);
        madeAs = {kind, longTexts};
        // The last window is left to the process's end (Qt's own holders are gone by the time
        // exit handlers run); its service ends with it.
        std::atexit([] {
            if (made && made->service.processId() > 0)
                ::kill(pid_t(made->service.processId()), SIGKILL);
        });
    }
    return *made;
}

// Runs `walk` once an iteration over the console of `kind`, timing the states it opens; a walk
// that returns an error ends the benchmark with it.
void measure(benchmark::State& state, Console::Kind kind, const std::function<const char*(Console&, Walk&)>& walk)
{
    Console& shown = console(kind, state);
    if (!shown.ready) {
        state.SkipWithError("not signed in");
        return;
    }
    Walk all;
    for (auto _ : state) {
        Walk one;
        if (const char* error = walk(shown, one)) {
            state.SkipWithError(error);
            return;
        }
        state.SetIterationTime(one.totalMs / 1000);
        all.add(one);
    }
    all.report(state);
}

// A page of the site's menu: opened from another page, its first row, tabs, lists and deletion.
void BM_SitePage(benchmark::State& state, QString title)
{
    measure(state, Console::Kind::Site, [&](Console& shown, Walk& one) -> const char* {
        if (!shown.openPage(one, title))
            return "the page did not open";
        shown.firstRow(one, title);
        shown.tabs(one, title);
        shown.deletion(one, title);
        return nullptr;
    });
}

// The editor of the first dialplan, its lists, and the deletion of a labelled module.
void BM_Editor(benchmark::State& state)
{
    measure(state, Console::Kind::Site, [&](Console& shown, Walk& one) -> const char* {
        shown.tapMenuLine(QStringLiteral("dialplans"));
        auto* table = shown.app->pageWidget() ? shown.app->pageWidget()->findChild<QTableView*>() : nullptr;
        if (!waitUntil([&] {
                table = shown.app->pageWidget() ? shown.app->pageWidget()->findChild<QTableView*>() : nullptr;
                return table && table->model()->rowCount() > 0;
            }))
            return "no dialplan";
        processEvents(5);
        const QRect cell = table->visualRect(table->model()->index(0, table->model()->columnCount() - 1));
        const bool opened = shown.time(
            one, QStringLiteral("editor"),
            [&] {
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  ui::TableCellDelegate::actionRects(cell, 1)[0].center());
            },
            [&] {
                auto* editor = shown.app->findChild<ui::DialplanEditor*>();
                return editor && editor->isVisible();
            });
        if (!opened)
            return "the editor did not open";
        shown.lists(one, QStringLiteral("editor"));
        const std::optional<Dialplan> dialplan =
            shown.container.get(dialplansSelectionControllerProvider).selectedDialplan();
        ModulePtr labelled;
        for (const ModulePtr& module : dialplan ? dialplan->modules : QList<ModulePtr>{})
            if (!labelled && module->label && !module->label->isEmpty())
                labelled = module;
        QPointer<ui::ConfirmationDialog> dialog;
        if (labelled)
            shown.time(
                one, QStringLiteral("module deletion"),
                [&] {
                    dialog = ui::DialplanEditorDialogs::moduleDeleteConfirmation(
                        shown.container, labelled, shown.app->findChild<ui::DialplanEditor*>());
                },
                [&] { return dialog && dialog->isVisible(); });
        if (dialog)
            dialog->reject();
        processEvents(5);
        if (QWidget* window = shown.app->findChild<ui::DialplanEditor*>()->window(); window != shown.app.get())
            window->close();
        waitUntil([] { return !QApplication::activeModalWidget(); });
        processEvents(5);
        return nullptr;
    });
}

// The music library over the global settings' picker, then the confirmation of the removal of
// the music the site uses, its usage listed.
void BM_MusicUsage(benchmark::State& state)
{
    measure(state, Console::Kind::Site, [&](Console& shown, Walk& one) -> const char* {
        shown.tapMenuLine(QStringLiteral("global"));
        ui::MusicPicker* picker = nullptr;
        waitUntil([&] {
            for (ui::MusicPicker* candidate : shown.app->pageWidget()->findChildren<ui::MusicPicker*>())
                if (!picker && candidate->isVisible())
                    picker = candidate;
            return picker != nullptr;
        });
        ui::MusicManager* library = nullptr;
        const auto libraryShown = [&] {
            library = qobject_cast<ui::MusicManager*>(QApplication::activeModalWidget());
            return library && library->isVisible();
        };
        const auto openLibrary = [&] { QTest::mouseClick(picker->playlistButton(), Qt::LeftButton); };
        const bool opened = picker && shown.time(one, QStringLiteral("music library"), openLibrary, libraryShown);
        const std::optional<models::OrvoMusic> used = MusicUtils::getMusicFromName(
            shown.container.get(musicControllerProvider).get(),
            shown.longTexts ? longRecordText(QStringLiteral("attente.wav")) : QStringLiteral("attente.wav"));
        if (!opened || !used)
            return "no music library or no used music";
        shown.container.get(musicSelectionControllerProvider).set(*used);
        processEvents();
        shown.time(
            one, QStringLiteral("music usage"), [&] { library->deleteSelected(); },
            [&] {
                QWidget* modal = QApplication::activeModalWidget();
                return modal && modal != library && modal->isVisible();
            });
        if (auto* usage = qobject_cast<QDialog*>(QApplication::activeModalWidget()); usage && usage != library)
            usage->reject();
        waitUntil([&] { return QApplication::activeModalWidget() == library; });
        library->reject();
        waitUntil([] { return !QApplication::activeModalWidget(); });
        processEvents(5);
        return nullptr;
    });
}

// The company tree: each node from the top to a site, each with its tabs and lists, and the
// deletion of the site.
void BM_CompanyTree(benchmark::State& state)
{
    measure(state, Console::Kind::Company, [&](Console& shown, Walk& one) -> const char* {
        if (!shown.openPage(one, QStringLiteral("shared.company")))
            return "no tree";
        shown.lists(one, QStringLiteral("tree"));
        for (const char* label : {"Nord Telecom", "Seine Reseau", "Atelier Martin", "Atelier Martin Paris"}) {
            if (!shown.openTreeRow(one, QString::fromLatin1(label)))
                return "a node did not open";
            shown.tabs(one, QString::fromLatin1(label));
        }
        shown.deletion(one, QStringLiteral("Atelier Martin Paris"));
        return nullptr;
    });
}

// Each walk over the sample site as it is (long:0), then with its record texts long (long:1).
void walked(benchmark::internal::Benchmark* b, int iterations = 2)
{
    b->ArgName("long")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations);
}

const bool registered = [] {
    for (const char* title : {"global", "devices", "users", "groups", "conferences", "contacts", "hotel", "dialplans",
                              "inbound_routes", "internal_codes", "favourites", "config_summary", "call_log"})
        walked(benchmark::RegisterBenchmark((std::string("BM_SitePage/") + title).c_str(), BM_SitePage,
                                            QString::fromLatin1(title)));
    walked(benchmark::RegisterBenchmark("BM_Editor", BM_Editor));
    walked(benchmark::RegisterBenchmark("BM_MusicUsage", BM_MusicUsage));
    // The tree keeps the chain it shows: one walk from the top.
    walked(benchmark::RegisterBenchmark("BM_CompanyTree", BM_CompanyTree), 1);
    return true;
}();

} // namespace
