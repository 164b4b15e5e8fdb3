// A users-shaped table page of 2,000 rows, offscreen: two painted icon columns and two row
// actions. Model and first painted frame; a search keystroke to the repainted frame; one row
// edited to the repainted frame.
#include "BenchApplication.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/selection/SelectionController.h"
#include "pages/abstract/TablePage.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace halix;

namespace {

// Equality compares all six fields, so a row counts as changed even when only a flag or the first
// name differs.
struct BenchUser
{
    QString name;
    QString firstname;
    QString number;
    QString email;
    bool registered = false;
    bool forwarded = false;

    bool operator==(const BenchUser&) const = default;
    QString toString() const { return name; }
};

using Users = std::shared_ptr<const QList<BenchUser>>;

// The list behind the pointer is const, so a change means publishing a new list through set(), as
// BM_RowEdit does, and not writing to the rows in place.
const state::Provider<state::Holder<Users>> benchUsersProvider{.name = "benchUsers", .keepAlive = true};

// Keys are QString because a row is selected by its number, the same string rowKey() returns.
class BenchSelection : public SelectionController<QString>
{
};
const state::Provider<BenchSelection> benchSelectionProvider{.name = "benchSelection", .keepAlive = true};

class BenchUsersPage : public ui::TablePage<BenchUser>
{
public:
    BenchUsersPage() : TablePage(true, false) {}
    QString pageId() const override { return QStringLiteral("UsersPage"); }
    QString title() const override { return QStringLiteral("users"); }
    QString icon() const override { return QStringLiteral("user"); }

    // Four text columns come first, then the two painted ones. BM_SearchKeystroke names two of
    // these labels, "Name" and "First name", so a renamed label has to change there as well.
    QList<ui::TableColumn<BenchUser>> getColumns(const ui::PageContext&) const override
    {
        using Column = ui::TableColumn<BenchUser>;
        Column line;
        line.label = QStringLiteral("Line");
        line.width = 80;
        line.valueGetter = [](const BenchUser& u) { return ui::TableValue(u.registered); };
        line.cellPainter = [](const BenchUser& u) {
            ui::TableCell cell;
            cell.icon = u.registered ? SVGIcon::phone : SVGIcon::phone_cross;
            cell.color = u.registered ? QColor(0x00B894) : QColor(0xD63031);
            cell.tooltip = u.registered ? QStringLiteral("registered") : QStringLiteral("offline");
            return cell;
        };
        // Copied from the line column, so it keeps the width of 80. Label, getter and painter must
        // all be replaced, or the column would go on showing the registered flag.
        Column forward = line;
        forward.label = QStringLiteral("Forward");
        forward.valueGetter = [](const BenchUser& u) { return ui::TableValue(u.forwarded); };
        forward.cellPainter = [](const BenchUser& u) {
            ui::TableCell cell;
            cell.icon = u.forwarded ? SVGIcon::phone_ringing : SVGIcon::phone_idle;
            cell.color = QColor(0x0984E3);
            return cell;
        };
        return {Column::Text([](const BenchUser& u) { return u.name; }, QStringLiteral("Name"), true, 200),
                Column::Text([](const BenchUser& u) { return u.firstname; }, QStringLiteral("First name"), false, 200),
                Column::Text([](const BenchUser& u) { return u.number; }, QStringLiteral("Number"), false, 120),
                Column::Text([](const BenchUser& u) { return u.email; }, QStringLiteral("Email"), false, 260),
                line,
                forward};
    }
    // Dereferences the held pointer, so a list has to be published before the page asks for its
    // rows; the constructor of Shown does that. Returning the QList by value shares its storage,
    // and no row is copied until somebody writes to it.
    QList<BenchUser> getData(state::Container& ref) const override { return *ref.get(benchUsersProvider).get(); }
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override
    {
        return ref.get(benchUsersProvider).listen(std::move(changed));
    }
    ui::SelectionSource getSelectionProvider() const override
    {
        return ui::SelectionSource::of(benchSelectionProvider);
    }
    // The number identifies a row and is unique because makeUsers() derives it from the index.
    // BM_RowEdit changes only the first name, so the edited row keeps its key. onSelectedImpl()
    // must select by this same value.
    QString rowKey(const BenchUser& user, qsizetype) const override { return user.number; }
    std::function<void(const ui::PageContext&, const BenchUser&)> onSelectedImpl() const override
    {
        return [](const ui::PageContext& c, const BenchUser& u) {
            c.container().get(benchSelectionProvider).select(u.number);
        };
    }
    // A bare widget, so no detail content adds to the measured frames.
    QWidget* getDetailImpl(const ui::PageContext&) const override { return new QWidget; }
    // Both actions have empty callbacks: they are there to be painted on the rows, and triggering
    // one changes no data.
    QList<ui::RowAction> getActionWidgetsImpl(const ui::PageContext&, const BenchUser*) const override
    {
        return {{SVGIcon::pencil, QColor(0x0984E3), QStringLiteral("shared.edit"), [] {}},
                {SVGIcon::trash, QColor(0xD63031), QStringLiteral("shared.delete"), [] {}}};
    }
};

// Rows depend on the index alone, so every run measures the same data. Row 20, for example, has
// the name "Petit 20" (20 % 14 = 6), number 1020, registered true (20 % 3 = 2) and forwarded true
// (20 % 5 = 0).
Users makeUsers(int count)
{
    static const QStringList names = {"Martin", "Bernard", "Dubois", "Thomas", "Robert",  "Richard",  "Petit",
                                      "Durand", "Leroy",   "Moreau", "Simon",  "Laurent", "Lefebvre", "Michel"};
    static const QStringList firstnames = {"Alice", "Bruno", "Chloé", "David", "Emma",  "Félix", "Gabriel",
                                           "Hugo",  "Inès",  "Jules", "Léa",   "Louis", "Manon", "Nathan"};
    auto users = std::make_shared<QList<BenchUser>>();
    users->reserve(count);
    for (int i = 0; i < count; ++i)
        users->append({QStringLiteral("%1 %2").arg(names[i % names.size()]).arg(i),
                       firstnames[(i * 7) % firstnames.size()], QString::number(1000 + i),
                       QStringLiteral("user%1@demo.local").arg(i), i % 3 != 0, i % 5 == 0});
    return users;
}

QApplication& app()
{
    return benchApplication("bench_table_page");
}

// Holds what one benchmark run needs. The destructor deletes the widgets in its body, before the
// members go, and the container is declared first so that it is destroyed last: whatever still
// observes state is gone by then.
struct Shown
{
    state::Container container;
    ui::PageContext context;
    std::shared_ptr<BenchUsersPage> page = std::make_shared<BenchUsersPage>();
    QWidget* host = nullptr;

    explicit Shown(int rows)
    {
        // Runs after the members above are constructed, so their constructors cannot count on this
        // call. The widgets are created later, in show().
        app();
        container.get(benchUsersProvider).set(makeUsers(rows));
        context.ref = &container;
    }
    ~Shown() { delete host; }
    // Builds a fresh widget tree and overwrites host without deleting the former one, so a caller
    // that shows again must delete host first. The fixed size keeps the painted area equal between
    // runs.
    void show()
    {
        host = page->getContent(context);
        host->resize(1400, 900);
        host->show();
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // it outside the timed region.
        host->repaint();
    }
    // Needs a host, so it may be called only after show().
    ui::TablePageView<BenchUser>* view() const
    {
        // The only page view under the host; the template has no meta-object of its own.
        return static_cast<ui::TablePageView<BenchUser>*>(host->findChild<ui::ListPageView*>());
    }
};

// The container and its rows are made once, outside the loop. Each iteration times building the
// page's content, showing it and painting it.
void BM_ModelAndFirstFrame(benchmark::State& state)
{
    Shown shown(int(state.range(0)));
    for (auto _ : state) {
        shown.show();
        // Tearing the page down is left out of the timing. Events still pending are drained here
        // too, so that they do not count towards the next iteration.
        state.PauseTiming();
        delete shown.host;
        // Cleared so that the destructor of Shown does not delete the same widget again after the
        // last iteration.
        shown.host = nullptr;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelAndFirstFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SearchKeystroke(benchmark::State& state)
{
    Shown shown(int(state.range(0)));
    shown.show();
    auto& search = shown.container.get(tablePageSearchControllerProvider);
    // The search is set up with an empty text and painted once before the loop, so the first timed
    // iteration pays only for a change of text.
    search.set(SearchData{true, QString(), {"Name", "First name"}});
    shown.host->repaint();
    // Going round the list, each text differs from the one before by a single character typed or
    // erased, the step from the last "ma" back to "m" included. No iteration therefore sets the
    // text that is already there.
    const QStringList texts = {"m", "ma", "mar", "ma"};
    int i = 0;
    for (auto _ : state) {
        search.set(search.get().copyWith(std::nullopt, texts[i++ % texts.size()]));
        shown.host->repaint();
    }
    // Read once after the loop, so it gives the row count under the text of the last iteration.
    state.counters["shown_rows"] = shown.view()->proxyModel()->rowCount();
}
// The function runs anew for each of the five repetitions, with its own Shown, and only the
// aggregates are reported.
BENCHMARK(BM_SearchKeystroke)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_RowEdit(benchmark::State& state)
{
    Shown shown(int(state.range(0)));
    shown.show();
    auto& holder = shown.container.get(benchUsersProvider);
    int i = 0;
    for (auto _ : state) {
        // This copy still shares its storage with the published list. The non-const index on the
        // next line detaches it, so duplicating all the rows is part of the measured time. Row 20
        // must exist, which needs an argument above 20.
        auto users = std::make_shared<QList<BenchUser>>(*holder.get());
        (*users)[20].firstname = QStringLiteral("Edited %1").arg(i++);
        // The counter in the first name makes every published list differ from the previous one,
        // so each iteration carries a real edit.
        holder.set(users);
        shown.host->repaint();
    }
}
BENCHMARK(BM_RowEdit)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
